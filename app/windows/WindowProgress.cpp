#include "app/windows/WindowProgress.h"

#include "app/windows/ControlDesign.h"
#include "app/windows/WindowDesign.h"

#include "framework/base/Color.h"
#include "framework/base/Numbers.h"

#include <cstdint>

namespace strobelle {

namespace {

const fw::PropertyList& OwnList() {
    static const fw::PropertyList list = strobelle::WindowList({
        .placement = 2,
        .width = 613,
        .height = 92,
        .frame = 1,
        .composite = true,
        .backColor = 0x333333,
        .title = "What else ?",
    });
    return list;
}

// The two labels share one row under the bar and differ in place, text and alignment: white
// text on the window's dark grey, locked to the window's left and bottom edges.
fw::PropertyList LabelList(const char* name, std::int32_t left, std::int32_t width, std::int32_t tabIndex,
                           const char* text, std::int32_t textAlign) {
    return StaticTextList({
        .name = name,
        .at = {left, 52, width, 20, "LB", ""},
        .tabIndex = tabIndex,
        .text = text,
        .textAlign = textAlign,
    });
}

const fw::PropertyList& CanvasSliderProgressBarList() {
    static const fw::PropertyList list =
        SliderList({.canvas = {.name = "CanvasSliderProgressBar", .at = {107, 26, 398, 14, "LT", ""}, .tabIndex = 3}});
    return list;
}

}  // namespace

WindowProgress::WindowProgress() : fw::Window(kClassName) {}

void WindowProgress::Layout() {
    fw::_SetProperties(*this, OwnList());
}

void WindowProgress::CreateControls() {
    _CreateControls0();
}

void WindowProgress::_CreateControls0() {
    AddLabel("StaticText2", LabelList("StaticText2", 107, 279, 2, "1/1", 0));

    _AddControl("CanvasSliderProgressBar", fw::New<ClassCanvasSliderTroisCurseursH>());
    fw::_SetProperties(*CanvasSliderProgressBar(), CanvasSliderProgressBarList());
    fw::_InstallInstanceEventHandler(*CanvasSliderProgressBar(), "OpenIndividuel", *this,
                                     &WindowProgress::CanvasSliderProgressBar_OpenIndividuel);
    fw::_InstallInstanceEventHandler(*CanvasSliderProgressBar(), "MouseDragInduviduel", *this,
                                     &WindowProgress::CanvasSliderProgressBar_MouseDragInduviduel);

    AddLabel("StaticText1", LabelList("StaticText1", 440, 65, 1, "00 %", 2));
}

void WindowProgress::AddLabel(const char* name, const fw::PropertyList& list) {
    _AddControl(name, fw::New<fw::StaticText>());
    // This window's labels all show at size 10, a single-precision value.
    fw::RuntimeWindowControlByName<fw::StaticText>(*this, name)->SetTextSize(static_cast<double>(10.0f));
    fw::RuntimeWindowControlByName<fw::StaticText>(*this, name)->SetTextUnit(0);
    fw::_SetProperties(*fw::RuntimeWindowControlByName<fw::StaticText>(*this, name), list);
}

// Sets the bar up as a progress bar from 0 to 100 with its middle cursor at 0; the export gives
// it its real range once the window is shown.
void WindowProgress::CanvasSliderProgressBar_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me) {
    Me.CouleurCurseurGauche = fw::RGB(0, 0, 0);
    Me.CouleurCurseurMilieu = fw::RGB(255, 255, 255);
    Me.CouleurCurseurDroit = fw::RGB(255, 255, 255);
    Me.CouleurFond = BackColor();
    Me.CouleurCadre = fw::HSV(0.0, 0.0, fw::ColorValue(Me.CouleurFond) + 0.3);
    Me.CouleursGraduations = fw::HSV(0.0, 0.0, fw::ColorValue(Me.CouleurFond) + 0.3);
    Me.NbDivisions = 20;
    Me.NbSubDivisions = 5;
    Me.Contrainte = 4;
    Me.Minimum = 0;
    Me.Maximum = 100;
    Me.ValeurCurseurM = 0;
    Me.xCurseurMilieu = fw::ToInt32(Me.ConversionValuePosition(static_cast<double>(Me.ValeurCurseurM)));
    Me.BarreDeProgression = true;
}

// A drag moves the middle cursor as in any slider; the window adds nothing to it.
void WindowProgress::CanvasSliderProgressBar_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH&) {}

fw::Ref<fw::StaticText> WindowProgress::StaticText2() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText2");
}

fw::Ref<ClassCanvasSliderTroisCurseursH> WindowProgress::CanvasSliderProgressBar() const {
    return fw::RuntimeWindowControlByName<ClassCanvasSliderTroisCurseursH>(*this, "CanvasSliderProgressBar");
}

fw::Ref<fw::StaticText> WindowProgress::StaticText1() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText1");
}

WindowProgressRef NewWindowProgress(const fw::Window& owner) {
    WindowProgressRef window = fw::New<WindowProgress>();
    window->SetOwner(owner);
    fw::Window::Construct(window);
    return window;
}

}  // namespace strobelle
