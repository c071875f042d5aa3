/*
 * Builds the About window in two stages: Layout applies the window's own property list, then
 * CreateControls adds each control under a name, adjusts it, applies its property list and binds
 * its handlers by event name. Controls are reached only by name lookup, so an accessor works only
 * once _AddControl has registered that name. The fixed property lists are function-local statics,
 * built on first use and shared by every instance.
 */
#include "app/windows/WindowAbout.h"

#include "app/Globals.h"
#include "app/NamedPictures.h"
#include "app/ProductInfo.h"
#include "app/windows/ControlDesign.h"
#include "app/windows/WindowDesign.h"

#include "framework/base/Color.h"
#include "framework/base/Numbers.h"
#include "framework/system/SystemServices.h"
#include "framework/ui/Cursor.h"

namespace strobelle {

namespace {

// Designated initializers must follow WindowDesign's field order or this will not compile. Fields
// left out keep that struct's defaults, so this window is not resizeable and keeps its close
// button.
const fw::PropertyList& OwnList() {
    static const fw::PropertyList list = strobelle::WindowList({
        .placement = 0,
        .width = 300,
        .height = 400,
        .frame = 1,
        .composite = false,
        .backColor = 0xFFFFFF,
        .title = "Strobelle",
    });
    return list;
}

// The product's name and its author's credit, each line ended by a carriage return.
std::string NameAndCredit() {
    return std::string("Strobelle") + fw::Chr(13) + "by " + kDeveloperName + fw::Chr(13);
}

// The .at values are left, top, width and height. Since 86 + 128 + 86 = 300, the 128-pixel icon
// button sits centred in the 300-pixel window, locked to its left and top edges.
const fw::PropertyList& BevelButton1List() {
    static const fw::PropertyList list =
        BevelButtonList({.name = "BevelButton1", .at = {86, 73, 128, 128, "LT", ""}, .tabIndex = 0});
    return list;
}

// The three labels differ only in name, top edge, height, tab index and text: each spans the
// window's width less 20 pixels on either side, centred, in black.
fw::PropertyList LabelList(const char* name, std::int32_t top, std::int32_t height, std::int32_t tabIndex,
                           const std::string& text) {
    // Built anew at each call rather than cached, since each label passes its own values.
    return StaticTextList({
        .name = name,
        .at = {20, top, 260, height, "LT", ""},
        .tabIndex = tabIndex,
        .text = text,
        .textAlign = 1,
        .textColor = 0x000000,
        .multiline = true,
    });
}

// Left 250 plus width 30 ends at 280 in a 300-wide window, and top 350 plus height 30 ends at 380
// in a 400-high one. OK therefore keeps a 20-pixel margin at the lower right, locked to those
// edges.
const fw::PropertyList& CanvasCadreSelectionOKList() {
    static const fw::PropertyList list =
        ClassBoutonList({.name = "CanvasCadreSelectionOK", .at = {250, 350, 30, 30, "RB", ""}, .tabIndex = 4});
    return list;
}

}  // namespace

WindowAbout::WindowAbout() : fw::Window(kClassName) {}

void WindowAbout::Layout() {
    fw::_SetProperties(*this, OwnList());
}

void WindowAbout::CreateControls() {
    _CreateControls0();
}

// Tab indexes 0 to 4 follow creation order: icon, credit, link, version, OK. Each accessor is used
// only after its _AddControl, since it finds the control by name.
void WindowAbout::_CreateControls0() {
    _AddControl("BevelButton1", fw::New<fw::BevelButton>());
    // The icon is set before the list, so the button shows it from the start.
    BevelButton1()->SetIcon(IconeApplication());
    BevelButton1()->SetTextUnit(0);
    fw::_SetProperties(*BevelButton1(), BevelButton1List());
    fw::_InstallInstanceEventHandler(*BevelButton1(), "Action", *this, &WindowAbout::BevelButton1_Action);

    // The credit label starts at 218, below the icon, which ends at 73 + 128 = 201. Its 37 pixels
    // hold the text's two lines.
    AddLabel("StaticText1", 218, 37, 1, NameAndCredit());

    AddLabel("StaticText2", 260, 22, 2, kProductWebPage);
    fw::_InstallInstanceEventHandler(*StaticText2(), "MouseDown", *this, &WindowAbout::StaticText2_MouseDown);
    fw::_InstallInstanceEventHandler(*StaticText2(), "Open", *this, &WindowAbout::StaticText2_Open);
    fw::_InstallInstanceEventHandler(*StaticText2(), "MouseEnter", *this, &WindowAbout::StaticText2_MouseEnter);
    fw::_InstallInstanceEventHandler(*StaticText2(), "MouseExit", *this, &WindowAbout::StaticText2_MouseExit);

    // The version label is filled when it opens.
    AddLabel("StaticText3", 28, 22, 3, "");
    fw::_InstallInstanceEventHandler(*StaticText3(), "Open", *this, &WindowAbout::StaticText3_Open);

    _AddControl("CanvasCadreSelectionOK", fw::New<ClassBouton>());
    fw::_SetProperties(*CanvasCadreSelectionOK(), CanvasCadreSelectionOKList());
    fw::_InstallInstanceEventHandler(*CanvasCadreSelectionOK(), "Open_Individuel", *this,
                                     &WindowAbout::CanvasCadreSelectionOK_Open_Individuel);
    fw::_InstallInstanceEventHandler(*CanvasCadreSelectionOK(), "MouseDown_Individuel", *this,
                                     &WindowAbout::CanvasCadreSelectionOK_MouseDown_Individuel);
}

// Looks the new label up by name right after adding it. The text unit is set before the list is
// applied, the same order as for the icon button.
void WindowAbout::AddLabel(const char* name, std::int32_t top, std::int32_t height, std::int32_t tabIndex,
                           const std::string& text) {
    _AddControl(name, fw::New<fw::StaticText>());
    fw::RuntimeWindowControlByName<fw::StaticText>(*this, name)->SetTextUnit(0);
    fw::_SetProperties(*fw::RuntimeWindowControlByName<fw::StaticText>(*this, name),
                       LabelList(name, top, height, tabIndex, text));
}

void WindowAbout::BevelButton1_Action(fw::BevelButton&) {
    fw::ShowURL(kProductWebPage);
}

// X and Y are unused, so a press anywhere on the label opens the page, with the cursor switched to
// the closed hand first.
bool WindowAbout::StaticText2_MouseDown(fw::StaticText& Me, std::int32_t, std::int32_t) {
    Me.SetMouseCursor(fw::Cursors::HandClosed);
    fw::ShowURL(kProductWebPage);
    // The page opens on the press itself; no drag or release follows.
    return false;
}

// Blue and underlined, the label reads as a link, matching the hand cursor that the enter handler
// shows.
void WindowAbout::StaticText2_Open(fw::StaticText& Me) {
    Me.SetTextColor(fw::RGB(0, 0, 255));
    Me.SetUnderline(true);
}

void WindowAbout::StaticText2_MouseEnter(fw::StaticText& Me) {
    Me.SetMouseCursor(fw::Cursors::HandOpen);
}

void WindowAbout::StaticText2_MouseExit(fw::StaticText& Me) {
    Me.SetMouseCursor(fw::Cursors::IBeam);
}

// Globals::Version is read when the label opens, so a version of 2.1 shows as "r 2.1".
void WindowAbout::StaticText3_Open(fw::StaticText& Me) {
    Me.SetText("r " + Globals::Version);
}

// The two 30-pixel mask backgrounds match the 30 by 30 size the button's list gives it, and
// ImageFond takes the OK picture.
void WindowAbout::CanvasCadreSelectionOK_Open_Individuel(ClassBouton& Me) {
    Me.ImageFondMasqueOff = Fond_ClassBouton_MasqueOff_30px();
    Me.ImageFondMasqueOn = Fond_ClassBouton_MasqueOn_30px();
    Me.ImageFond = BoutonOK();
}

void WindowAbout::CanvasCadreSelectionOK_MouseDown_Individuel(ClassBouton&) {
    Close();
}

// Each accessor's string must match the name its control was given in _CreateControls0.
fw::Ref<fw::BevelButton> WindowAbout::BevelButton1() const {
    return fw::RuntimeWindowControlByName<fw::BevelButton>(*this, "BevelButton1");
}

fw::Ref<fw::StaticText> WindowAbout::StaticText1() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText1");
}

fw::Ref<fw::StaticText> WindowAbout::StaticText2() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText2");
}

fw::Ref<fw::StaticText> WindowAbout::StaticText3() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText3");
}

fw::Ref<ClassBouton> WindowAbout::CanvasCadreSelectionOK() const {
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionOK");
}

// This function shares the class's name and hides it in this scope, so the template argument needs
// the elaborated "class WindowAbout" to name the type. kClassName, the same one given to the
// constructor, is the key it uses.
WindowAboutRef WindowAbout() {
    return fw::ImplicitWindow<class WindowAbout>(WindowAbout::kClassName);
}

}  // namespace strobelle
