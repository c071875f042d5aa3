/*
 * Builds the test windows the way the header describes: property lists for the window, a canvas
 * and a slider, a helper that adds one control and applies its list, and for each window kind a
 * CreateControls that adds its control and binds handlers by event name. Every handler records
 * "Control.Event" in the window's events before running its optional hook. Tests therefore see
 * both the order of events and the control's state at each one. Grab and At read back what a
 * control shows as plain RGB.
 */
#include "TestWindows.h"

#include <QPixmap>
#include <QWidget>

#include <limits>

namespace testwin {

namespace {

constexpr std::int32_t kNoIndex = std::numeric_limits<std::int32_t>::min();

// Creates a control of class C, registers it and applies its list, as a window's build does.
template <class C>
C& AddControl(fw::Window& window, const std::string& name, const fw::PropertyList& list) {
    // Registers the control under its name before applying its list, then looks it up by name
    // again, so the reference returned is the control the window holds.
    window._AddControl(name, fw::New<C>());
    fw::_SetProperties(*fw::RuntimeWindowControlByName<C>(window, name), list);
    return *fw::RuntimeWindowControlByName<C>(window, name);
}

}  // namespace

// The list Layout applies; width and height come from TestWindow's constructor, 440 x 80 by
// default.
fw::PropertyList WindowList(std::int32_t width, std::int32_t height) {
    return {
        {"Placement", std::int32_t{0}}, {"Width", width}, {"Height", height},
        {"MinWidth", std::int32_t{64}}, {"MinHeight", std::int32_t{64}}, {"MaxWidth", std::int32_t{32000}},
        {"MaxHeight", std::int32_t{32000}}, {"Frame", std::int32_t{1}}, {"Composite", true},
        {"HasBackColor", true}, {"BackColor", fw::PropColor{kWindowBack}}, {"Title", "Controls test"},
        {"Visible", true}, {"FullScreen", false}, {"MenuBarVisible", true}, {"CloseButton", true},
        {"Resizeable", false}, {"LiveResize", false}, {"MaximizeButton", false}, {"MinimizeButton", true},
        {"MacProcID", std::int32_t{0}},
    };
}

fw::PropertyList CanvasList(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    return {
        {"DoubleBuffer", false}, {"TabStop", true}, {"TabIndex", std::int32_t{0}}, {"Name", name},
        {"Index", kNoIndex}, {"Left", left}, {"Top", top}, {"Width", width}, {"Height", height},
        {"LockLeft", true}, {"LockTop", true}, {"LockRight", false}, {"LockBottom", false},
        {"TabPanelIndex", std::int32_t{0}}, {"Visible", true}, {"HelpTag", ""}, {"AutoDeactivate", true},
        {"Enabled", true}, {"UseFocusRing", true}, {"AcceptFocus", false}, {"AcceptTabs", false},
        {"EraseBackground", true}, {"InitialParent", ""},
    };
}

fw::PropertyList SliderList(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    // The slider's own entries are appended after the canvas entries, so the list holds the canvas
    // entries first.
    fw::PropertyList list = CanvasList(name, left, top, width, height);
    const fw::PropertyList own = {
        {"CouleurFond", fw::PropColor{0x000000}},       {"CouleursGraduations", fw::PropColor{0x000000}},
        {"CouleurCurseurDroit", fw::PropColor{0x000000}}, {"CouleurCurseurGauche", fw::PropColor{0x000000}},
        {"CouleurCurseurMilieu", fw::PropColor{0x000000}}, {"Maximum", std::int32_t{255}},
        {"LargeurCurseur", std::int32_t{11}},           {"DessinerCadre", true},
        {"DessinerFond", true},                         {"CouleurCadre", fw::PropColor{0xFFFFFF}},
        {"NbSubDivisions", std::int32_t{5}},            {"CouleurDebutDegrade", fw::PropColor{0x0000FF}},
        {"CouleurFinDegrade", fw::PropColor{0xFFFF00}},
    };
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

QImage Grab(const fw::Control& control) {
    // Converting to RGB32 fixes the pixel format whatever the grab produced. At then masks off the
    // top byte, so pixels compare with 0x00RRGGBB constants such as kWindowBack.
    return control.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

fw::Color At(const QImage& image, std::int32_t x, std::int32_t y) { return image.pixel(x, y) & 0xFFFFFFu; }

// ---- SliderWindow -----------------------------------------------------------------------------

fw::Ref<SliderWindow> SliderWindow::Build(Geometry g, std::function<void(Slider&)> onOpen) {
    fw::Ref<SliderWindow> window = fw::New<SliderWindow>(g);
    // The hook is stored before Construct because the build opens the slider, and its
    // OpenIndividuel handler calls onOpen at that point. A hook set after Build would miss the
    // open.
    window->onOpen = std::move(onOpen);
    fw::Window::Construct(window);
    return window;
}

void SliderWindow::CreateControls() {
    // Placed by the geometry given to the constructor. The bound names are the strings the slider
    // raises, and the tests expect the same strings in events.
    Slider& s = AddControl<Slider>(*this, "Slider1",
                                   SliderList("Slider1", mGeometry.left, mGeometry.top, mGeometry.width,
                                              mGeometry.height));
    fw::_InstallInstanceEventHandler(s, "OpenIndividuel", *this, &SliderWindow::Slider1_OpenIndividuel);
    fw::_InstallInstanceEventHandler(s, "MouseDragInduviduel", *this, &SliderWindow::Slider1_MouseDragInduviduel);
    fw::_InstallInstanceEventHandler(s, "MouseUpIndividuel", *this, &SliderWindow::Slider1_MouseUpIndividuel);
}

void SliderWindow::Slider1_OpenIndividuel(Slider& Me) {
    // Recording comes before the hook, so a hook that reads events already sees its own entry; the
    // other handlers keep this order too.
    Record("Slider1", "OpenIndividuel");
    if (onOpen) onOpen(Me);
}

void SliderWindow::Slider1_MouseDragInduviduel(Slider& Me) {
    Record("Slider1", "MouseDragInduviduel");
    if (onDrag) onDrag(Me);
}

void SliderWindow::Slider1_MouseUpIndividuel(Slider& Me) {
    Record("Slider1", "MouseUpIndividuel");
    if (onUp) onUp(Me);
}

// ---- CanvasWindow -----------------------------------------------------------------------------

void CanvasWindow::CreateControls() {
    ProbeCanvas& c = AddControl<ProbeCanvas>(*this, "Canvas1", CanvasList("Canvas1", 10, 10, 20, 10));
    fw::_InstallInstanceEventHandler(c, "Open", *this, &CanvasWindow::Canvas1_Open);
    // Paint is bound only when the window was made with bindPaint, so tests can compare a canvas
    // with and without a Paint handler.
    if (mBindPaint) fw::_InstallInstanceEventHandler(c, "Paint", *this, &CanvasWindow::Canvas1_Paint);
}

void CanvasWindow::Canvas1_Open(ProbeCanvas& Me) {
    Record("Canvas1", "Open");
    if (onOpen) onOpen(Me);
}

void CanvasWindow::Canvas1_Paint(ProbeCanvas& Me, fw::Ref<fw::Graphics> g) {
    Record("Canvas1", "Paint");
    if (onPaint) onPaint(Me, g);
}

// ---- BoutonWindow -----------------------------------------------------------------------------

void BoutonWindow::CreateControls() {
    ClassBouton& b = AddControl<ClassBouton>(*this, "Bouton1", CanvasList("Bouton1", 20, 30, 40, 40));
    fw::_InstallInstanceEventHandler(b, "Open_Individuel", *this, &BoutonWindow::Bouton1_Open_Individuel);
    fw::_InstallInstanceEventHandler(b, "MouseDown_Individuel", *this, &BoutonWindow::Bouton1_MouseDown_Individuel);
    // These two handlers record and run no hook; they only show whether a drag or release followed
    // a press.
    fw::_InstallInstanceEventHandler(b, "MouseDrag", *this, &BoutonWindow::Bouton1_MouseDrag);
    fw::_InstallInstanceEventHandler(b, "MouseUp", *this, &BoutonWindow::Bouton1_MouseUp);
}

void BoutonWindow::Bouton1_Open_Individuel(ClassBouton& Me) {
    Record("Bouton1", "Open_Individuel");
    if (onOpen) onOpen(Me);
}

void BoutonWindow::Bouton1_MouseDown_Individuel(ClassBouton& Me) {
    Record("Bouton1", "MouseDown_Individuel");
    if (onPress) onPress(Me);
}

void BoutonWindow::Bouton1_MouseDrag(ClassBouton&, std::int32_t, std::int32_t) { Record("Bouton1", "MouseDrag"); }

void BoutonWindow::Bouton1_MouseUp(ClassBouton&, std::int32_t, std::int32_t) { Record("Bouton1", "MouseUp"); }

}  // namespace testwin
