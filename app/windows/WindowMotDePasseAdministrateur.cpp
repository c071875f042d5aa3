/*
 * Builds the start-up window in two stages: Layout applies its own property list, then
 * CreateControls adds the credit label, the notice field and three picture buttons, each found
 * afterwards by name. The notice text and the button pictures are filled by Open handlers, not by
 * the lists. The press handlers lead out of this window: OK hands over to the main window, Cancel
 * quits, and the web button opens the product page.
 */
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "app/NamedPictures.h"
#include "app/ProductInfo.h"
#include "app/windows/ControlDesign.h"
#include "app/windows/IntroductoryNotice.h"
#include "app/windows/Window1.h"
#include "app/windows/WindowDesign.h"

#include "framework/system/SystemServices.h"
#include "framework/ui/Application.h"

#include <cstdint>
#include <string>

namespace strobelle {

namespace {

// Designated initializers must stay in WindowDesign's field order. Every field not named here,
// including resizeable, keeps that struct's default.
const fw::PropertyList& OwnList() {
    static const fw::PropertyList list = strobelle::WindowList({
        .placement = 2,
        .width = 621,
        .height = 400,
        .frame = 2,
        .composite = true,
        .backColor = 0x202020,
        .title = "QuorrelDastine",
        .liveResize = true,
    });
    return list;
}

// CreditLine() runs once, when this static list is first built. The label spans from left 20 to
// 490 on a single 20-pixel row at top 366 and is locked to the left, right and bottom edges.
const fw::PropertyList& StaticText1List() {
    static const fw::PropertyList list = StaticTextList({
        .name = "StaticText1",
        .at = {20, 366, 470, 20, "LRB", ""},
        .tabIndex = 0,
        .text = CreditLine(),
        .textAlign = 1,
    });
    return list;
}

// Since 20 + 574 = 594, the field leaves 27 pixels on the right of the 621-wide window. It is
// locked to all four edges.
const fw::PropertyList& EditFieldMessageIntroList() {
    static const fw::PropertyList list = TextAreaList({
        .name = "EditFieldMessageIntro",
        .at = {20, 20, 574, 328, "LTRB", ""},
        .tabIndex = 1,
    });
    return list;
}

// The three picture buttons differ only in name, left edge and tab index; they sit on one row
// at the window's lower right, locked to its left and bottom edges.
fw::PropertyList PictureButtonList(const char* name, std::int32_t left, std::int32_t tabIndex) {
    // Each button is 32 pixels square from top 361, so it ends at 393 in the 400-high window.
    return ClassBoutonList({.name = name, .at = {left, 361, 32, 32, "LB", ""}, .tabIndex = tabIndex});
}

}  // namespace

WindowMotDePasseAdministrateur::WindowMotDePasseAdministrateur() : fw::Window(kClassName) {}

void WindowMotDePasseAdministrateur::Layout() {
    fw::_SetProperties(*this, OwnList());
}

void WindowMotDePasseAdministrateur::CreateControls() {
    _CreateControls0();
}

// The label and the notice field are set up inline, while the three buttons go through
// AddPictureButton.
void WindowMotDePasseAdministrateur::_CreateControls0() {
    _AddControl("StaticText1", fw::New<fw::StaticText>());
    StaticText1()->SetTextUnit(0);
    fw::_SetProperties(*StaticText1(), StaticText1List());

    _AddControl("EditFieldMessageIntro", fw::New<fw::TextArea>());
    EditFieldMessageIntro()->SetTextUnit(0);
    fw::_SetProperties(*EditFieldMessageIntro(), EditFieldMessageIntroList());
    fw::_InstallInstanceEventHandler(*EditFieldMessageIntro(), "Open", *this,
                                     &WindowMotDePasseAdministrateur::EditFieldMessageIntro_Open);

    // From right to left, 31 pixels apart: OK, Cancel, web.
    AddPictureButton("CanvasCadreSelectionOK", 564, 0,
                     &WindowMotDePasseAdministrateur::CanvasCadreSelectionOK_Open_Individuel,
                     &WindowMotDePasseAdministrateur::CanvasCadreSelectionOK_MouseDown_Individuel);
    AddPictureButton("CanvasCadreSelectionCancel", 533, 0,
                     &WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel_Open_Individuel,
                     &WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel_MouseDown_Individuel);
    // Left 502 starts past the credit label's right edge at 490, so the row of buttons clears the
    // label.
    AddPictureButton("CanvasCadreSelectionCancel1", 502, 5,
                     &WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel1_Open_Individuel,
                     &WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel1_MouseDown_Individuel);
}

// Takes pointers to member functions so that one helper can bind each button's pair of handlers to
// this window. The control is looked up again by name for each step after it is added.
void WindowMotDePasseAdministrateur::AddPictureButton(
    const char* name, std::int32_t left, std::int32_t tabIndex,
    void (WindowMotDePasseAdministrateur::*onOpen)(ClassBouton&),
    void (WindowMotDePasseAdministrateur::*onMouseDown)(ClassBouton&)) {
    _AddControl(name, fw::New<ClassBouton>());
    fw::_SetProperties(*fw::RuntimeWindowControlByName<ClassBouton>(*this, name),
                       PictureButtonList(name, left, tabIndex));
    fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<ClassBouton>(*this, name), "Open_Individuel",
                                     *this, onOpen);
    fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<ClassBouton>(*this, name),
                                     "MouseDown_Individuel", *this, onMouseDown);
}

// The notice text comes from IntroductoryNotice() when the field opens, not from its property
// list.
void WindowMotDePasseAdministrateur::EditFieldMessageIntro_Open(fw::TextArea& Me) {
    Me.SetText(IntroductoryNotice());
}

// Only the background picture is set here, with no mask images, unlike the About window's OK
// button.
void WindowMotDePasseAdministrateur::CanvasCadreSelectionOK_Open_Individuel(ClassBouton& Me) {
    Me.ImageFond = BoutonOK();
}

// Closes this window first, then shows the main window through Window1().
void WindowMotDePasseAdministrateur::CanvasCadreSelectionOK_MouseDown_Individuel(ClassBouton&) {
    Close();
    Window1()->Show();
}

void WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel_Open_Individuel(ClassBouton& Me) {
    Me.ImageFond = BoutonCancel();
}

// Ends the whole program rather than closing only this window.
void WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel_MouseDown_Individuel(ClassBouton&) {
    fw::Quit(0);
}

void WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel1_Open_Individuel(ClassBouton& Me) {
    Me.ImageFond = BoutonWeb();
}

void WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel1_MouseDown_Individuel(ClassBouton&) {
    fw::ShowURL(kProductWebPage);
}

// The accessors search by the names passed to _AddControl and AddPictureButton, and the strings
// must match exactly.
fw::Ref<fw::StaticText> WindowMotDePasseAdministrateur::StaticText1() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText1");
}

fw::Ref<fw::TextArea> WindowMotDePasseAdministrateur::EditFieldMessageIntro() const {
    return fw::RuntimeWindowControlByName<fw::TextArea>(*this, "EditFieldMessageIntro");
}

fw::Ref<ClassBouton> WindowMotDePasseAdministrateur::CanvasCadreSelectionOK() const {
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionOK");
}

fw::Ref<ClassBouton> WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel() const {
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionCancel");
}

fw::Ref<ClassBouton> WindowMotDePasseAdministrateur::CanvasCadreSelectionCancel1() const {
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionCancel1");
}

// The elaborated "class" keyword names the type, because this function hides the class name in
// this scope.
WindowMotDePasseAdministrateurRef WindowMotDePasseAdministrateur() {
    return fw::ImplicitWindow<class WindowMotDePasseAdministrateur>(
        WindowMotDePasseAdministrateur::kClassName);
}

}  // namespace strobelle
