// The main window's twenty controls: their design-time lists, their creation in order with the
// presets of their kind, and the binding of the window's handlers.
#include "app/ProductInfo.h"
#include "app/windows/ControlDesign.h"
#include "app/windows/Window1.h"

#include "framework/ui/PropertyList.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace strobelle {

namespace {

// The text colour of the frame-count label, StaticTextNbImages, and of no other control here.
constexpr fw::Color kYellow = 0xFFFF00;

// The presets that this window gives a control of each kind before its list.
void Preset(fw::StaticText& label) {
    // Size 10 reaches every label before its property list is applied, so a list that sets its own
    // text size wins over it.
    label.SetTextSize(static_cast<double>(10.0f));
    // Run before the list like the size above, so a text unit in the list replaces this one.
    label.SetTextUnit(0);
}
// Checkboxes get only the text unit preset. Their captions come from the separate labels beside
// them.
void Preset(fw::CheckBox& box) { box.SetTextUnit(0); }
// Overload resolution on the static type Kind picks this one for every kind without its own
// overload: the movie player, the rectangles, the sliders and the buttons get no preset.
void Preset(fw::Control&) {}

}  // namespace

// Creates a control, gives it the presets of its kind, then its property list, then its handlers,
// in that order. Each step looks the control up again by name instead of keeping a reference, so
// name is the only key. Every call in this file passes the same string as name and as the list's
// .name.
template <class Kind>
void Window1::AddControl(const std::string& name, const fw::PropertyList& list,
                         std::initializer_list<Binding<Kind>> handlers) {
    // The control must be registered under name here, or the lookups below find nothing.
    _AddControl(name, fw::New<Kind>());
    // Presets go before the list so that list values override them.
    Preset(*fw::RuntimeWindowControlByName<Kind>(*this, name));
    fw::_SetProperties(*fw::RuntimeWindowControlByName<Kind>(*this, name), list);
    // Handlers are installed in the order given, after all properties are set. Each event name
    // string must match the control's event exactly as spelled here, for example
    // "MouseDragInduviduel".
    for (const Binding<Kind>& binding : handlers) {
        // Each handler is a Window1 member function bound to this window, so the handlers can
        // reach the window's other controls through the accessors below.
        fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<Kind>(*this, name), binding.event, *this,
                                         binding.handler);
    }
}

// The order of calls matters only where a control names a rectangle as the last entry of .at:
// Rectangle1 and Rectangle2 are each added before their first control. Tab indexes restart inside
// each rectangle. Inside Rectangle1 they run 0 to 10, with 1 given to the frames-per-second label;
// the top-level controls use 1, 9, 10 and 11.
void Window1::_CreateControls0() {
    using Slider = ClassCanvasSliderTroisCurseursH;
    using W = Window1;

    // The player's only handler, MoviePlayer1_Play, has an empty body. OuvrirUnFilm gives the
    // player its movie, and the start/end slider's mouse-up sets its play selection.
    AddControl<fw::MoviePlayer>("MoviePlayer1",
                                MoviePlayerList({.name = "MoviePlayer1", .at = {20, 9, 400, 300, "LT", ""}, .tabIndex = 1}),
                                {{"Play", &W::MoviePlayer1_Play}});
    // Two labels that nothing writes and nobody sees: one invisible, one beyond the right edge.
    AddControl<fw::StaticText>("StaticTextNbImagesParPages",
                               StaticTextList({.name = "StaticTextNbImagesParPages",
                                               .at = {743, 606, -43, 20, "LRB", ""},
                                               .tabIndex = 9,
                                               .text = "Pouet",
                                               .textAlign = 2,
                                               .visible = false}),
                               {});
    // Stays visible, unlike the label above, and nothing in these files writes its text.
    AddControl<fw::StaticText>("StaticTextNbPages",
                               StaticTextList({.name = "StaticTextNbPages",
                                               .at = {843, 600, -43, 20, "LRB", ""},
                                               .tabIndex = 10,
                                               .text = "Pouet",
                                               .textAlign = 2}),
                               {});

    // The settings box.
    AddControl<fw::Rectangle>("Rectangle1", RectangleList({.name = "Rectangle1", .at = {20, 412, 400, 163, "LT", ""}}),
                              {});
    // Its Open handler gives it the range 1 to 30 with the middle cursor at 2. OuvrirUnFilm resets
    // the cursor to 5. Each drag rewrites both the frames-per-second label and the frame-count
    // label.
    AddControl<Slider>("CanvasSliderNombreImagesParSeconde",
                       SliderList({.canvas = {.name = "CanvasSliderNombreImagesParSeconde",
                                              .at = {41, 452, 358, 14, "LRB", "Rectangle1"},
                                              .tabIndex = 0}}),
                       {{"OpenIndividuel", &W::CanvasSliderNombreImagesParSeconde_OpenIndividuel},
                        {"MouseDragInduviduel", &W::CanvasSliderNombreImagesParSeconde_MouseDragInduviduel}});
    // The two page options: a box without a caption, off; a label beside it says what it does.
    AddControl<fw::CheckBox>("CheckBoxAfficherTemps",
                             CheckBoxList({.name = "CheckBoxAfficherTemps",
                                           .at = {36, 513, 20, 20, "LB", "Rectangle1"},
                                           .tabIndex = 2}),
                             {});
    // Empty at creation. The hidden slider below first writes "15 frames" here.
    // EnregistrerPagesFlipBook reads its frame count back from this text, so the number must come
    // first. Example: start 0, end 12 at 5 frames per second gives FrameCountText "60 frames", and
    // the export makes 60 frames.
    AddControl<fw::StaticText>("StaticTextNbImages",
                               StaticTextList({.name = "StaticTextNbImages",
                                               .at = {301, 473, 80, 20, "RB", "Rectangle1"},
                                               .tabIndex = 3,
                                               .text = "",
                                               .textAlign = 2,
                                               .textColor = kYellow,
                                               .bold = true}),
                               {});
    // The caption of CheckBoxAfficherTemps. The box spans x 36 to 56 at y 513; this label starts
    // at x 75 one pixel lower.
    AddControl<fw::StaticText>("StaticTextNbPages1",
                               StaticTextList({.name = "StaticTextNbPages1",
                                               .at = {75, 514, 299, 20, "LRB", "Rectangle1"},
                                               .tabIndex = 4,
                                               .text = "Show time line on the FlipBook",
                                               .textAlign = 0}),
                               {});
    // The caption of CheckBoxAfficherMargeDroite, placed beside it the same way as the label
    // above.
    AddControl<fw::StaticText>("StaticTextNbPages11",
                               StaticTextList({.name = "StaticTextNbPages11",
                                               .at = {75, 535, 299, 20, "LRB", "Rectangle1"},
                                               .tabIndex = 5,
                                               .text = "Print a thin red line on right ",
                                               .textAlign = 0}),
                               {});
    // DrawCell reads this box for every frame to decide on the red line, and the export reads it
    // once to size the grid.
    AddControl<fw::CheckBox>("CheckBoxAfficherMargeDroite",
                             CheckBoxList({.name = "CheckBoxAfficherMargeDroite",
                                           .at = {36, 534, 20, 20, "LB", "Rectangle1"},
                                           .tabIndex = 6}),
                             {});
    // Hidden, yet its Open handler still runs and writes the first frame count, 15 frames, into
    // StaticTextNbImages.
    AddControl<Slider>("CanvasSliderNbImagesParPage",
                       SliderList({.canvas = {.name = "CanvasSliderNbImagesParPage",
                                              .at = {288, 479, 111, 14, "LRB", "Rectangle1"},
                                              .tabIndex = 7,
                                              .visible = false}}),
                       {{"OpenIndividuel", &W::CanvasSliderNbImagesParPage_OpenIndividuel},
                        {"MouseDragInduviduel", &W::CanvasSliderNbImagesParPage_MouseDragInduviduel}});
    // Holds tab index 1 in Rectangle1 although it is created after indexes 0 to 7.
    AddControl<fw::StaticText>("StaticTextNbImagesParSeconde",
                               StaticTextList({.name = "StaticTextNbImagesParSeconde",
                                               .at = {36, 473, 80, 20, "RB", "Rectangle1"},
                                               .tabIndex = 1,
                                               .text = "pouet",
                                               .textAlign = 2}),
                               {});
    // Web, make and open buttons; they overlap by one pixel: web 311-340, open 340-369, make 369-398.
    AddControl<ClassBouton>("CanvasCadreSelectionOK1",
                            ClassBoutonList({.name = "CanvasCadreSelectionOK1",
                                             .at = {311, 524, 30, 30, "RB", "Rectangle1"},
                                             .tabIndex = 8,
                                             .helpTag = "Web site"}),
                            {{"MouseDown_Individuel", &W::CanvasCadreSelectionOK1_MouseDown_Individuel},
                             {"Open_Individuel", &W::CanvasCadreSelectionOK1_Open_Individuel}});
    // Its mouse-down handler starts EnregistrerPagesFlipBook only while a movie is open; either
    // way it redraws the button in its off state.
    AddControl<ClassBouton>("CanvasCadreSelectionOK",
                            ClassBoutonList({.name = "CanvasCadreSelectionOK",
                                             .at = {369, 524, 30, 30, "RB", "Rectangle1"},
                                             .tabIndex = 9,
                                             .helpTag = "Make FlipBook"}),
                            {{"Open_Individuel", &W::CanvasCadreSelectionOK_Open_Individuel},
                             {"MouseDown_Individuel", &W::CanvasCadreSelectionOK_MouseDown_Individuel}});
    // Its mouse-down handler calls OuvrirUnFilm, which replaces both movie instances and resets
    // both visible sliders.
    AddControl<ClassBouton>("CanvasCadreSelectionOK11",
                            ClassBoutonList({.name = "CanvasCadreSelectionOK11",
                                             .at = {340, 524, 30, 30, "RB", "Rectangle1"},
                                             .tabIndex = 10,
                                             .helpTag = "Open a movie"}),
                            {{"Open_Individuel", &W::CanvasCadreSelectionOK11_Open_Individuel},
                             {"MouseDown_Individuel", &W::CanvasCadreSelectionOK11_MouseDown_Individuel}});

    // The stretch box: the end label above the start/end slider, the start label below it.
    AddControl<fw::Rectangle>("Rectangle2", RectangleList({.name = "Rectangle2", .at = {20, 326, 400, 74, "LT", ""}}),
                              {});
    // Drags and each opened movie move this label so that its left edge is the slider's Left plus
    // xCurseurGauche.
    AddControl<fw::StaticText>("StaticTextStart",
                               StaticTextList({.name = "StaticTextStart",
                                               .at = {41, 372, 100, 20, "RB", "Rectangle2"},
                                               .tabIndex = 0,
                                               .text = "",
                                               .textAlign = 0}),
                               {});
    // Opens with the range 0 to 200 and both cursors at 0; OuvrirUnFilm replaces the range with
    // the movie's whole seconds. Drags update StartMovie, EndMovie and the labels. Mouse-up moves
    // the movie's position and play selection, and does nothing while no movie is open.
    AddControl<Slider>("CanvasSliderStart",
                       SliderList({.canvas = {.name = "CanvasSliderStart",
                                              .at = {41, 357, 358, 14, "LRB", "Rectangle2"},
                                              .tabIndex = 1}}),
                       {{"OpenIndividuel", &W::CanvasSliderStart_OpenIndividuel},
                        {"MouseDragInduviduel", &W::CanvasSliderStart_MouseDragInduviduel},
                        {"MouseUpIndividuel", &W::CanvasSliderStart_MouseUpIndividuel}});
    // Its left is set to the slider's Left plus xCurseurDroit minus its own width. Example: 41 +
    // 358 - 100 gives 299, so its right edge meets the right cursor.
    AddControl<fw::StaticText>("StaticTextEnd",
                               StaticTextList({.name = "StaticTextEnd",
                                               .at = {319, 332, 100, 20, "RB", "Rectangle2"},
                                               .tabIndex = 2,
                                               .text = "",
                                               .textAlign = 2}),
                               {});

    // The only control whose text comes from CreditLine in ProductInfo instead of a literal.
    AddControl<fw::StaticText>("StaticText1",
                               StaticTextList({.name = "StaticText1",
                                               .at = {20, 587, 400, 20, "LT", ""},
                                               .tabIndex = 11,
                                               .text = CreditLine(),
                                               .textAlign = 1}),
                               {});
}

// ---- Control accessors ------------------------------------------------------------------------

fw::Ref<fw::MoviePlayer> Window1::MoviePlayer1() const {
    // Every accessor looks its control up by name on each call, with the same string and type used
    // in _CreateControls0. A renamed control must change in both places.
    return fw::RuntimeWindowControlByName<fw::MoviePlayer>(*this, "MoviePlayer1");
}
fw::Ref<fw::StaticText> Window1::StaticTextNbImagesParPages() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextNbImagesParPages");
}
fw::Ref<fw::StaticText> Window1::StaticTextNbPages() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextNbPages");
}
fw::Ref<fw::Rectangle> Window1::Rectangle1() const {
    return fw::RuntimeWindowControlByName<fw::Rectangle>(*this, "Rectangle1");
}
fw::Ref<ClassCanvasSliderTroisCurseursH> Window1::CanvasSliderNombreImagesParSeconde() const {
    return fw::RuntimeWindowControlByName<ClassCanvasSliderTroisCurseursH>(*this, "CanvasSliderNombreImagesParSeconde");
}
fw::Ref<fw::CheckBox> Window1::CheckBoxAfficherTemps() const {
    return fw::RuntimeWindowControlByName<fw::CheckBox>(*this, "CheckBoxAfficherTemps");
}
fw::Ref<fw::StaticText> Window1::StaticTextNbImages() const {
    // EnregistrerPagesFlipBook reads this label's text back to get the number of frames it
    // exports.
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextNbImages");
}
fw::Ref<fw::StaticText> Window1::StaticTextNbPages1() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextNbPages1");
}
fw::Ref<fw::StaticText> Window1::StaticTextNbPages11() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextNbPages11");
}
fw::Ref<fw::CheckBox> Window1::CheckBoxAfficherMargeDroite() const {
    return fw::RuntimeWindowControlByName<fw::CheckBox>(*this, "CheckBoxAfficherMargeDroite");
}
fw::Ref<ClassCanvasSliderTroisCurseursH> Window1::CanvasSliderNbImagesParPage() const {
    return fw::RuntimeWindowControlByName<ClassCanvasSliderTroisCurseursH>(*this, "CanvasSliderNbImagesParPage");
}
fw::Ref<fw::StaticText> Window1::StaticTextNbImagesParSeconde() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextNbImagesParSeconde");
}
fw::Ref<ClassBouton> Window1::CanvasCadreSelectionOK1() const {
    // The web button; its mouse-down handler opens kProductWebPage through fw::ShowURL.
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionOK1");
}
fw::Ref<ClassBouton> Window1::CanvasCadreSelectionOK() const {
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionOK");
}
fw::Ref<ClassBouton> Window1::CanvasCadreSelectionOK11() const {
    return fw::RuntimeWindowControlByName<ClassBouton>(*this, "CanvasCadreSelectionOK11");
}
fw::Ref<fw::Rectangle> Window1::Rectangle2() const {
    return fw::RuntimeWindowControlByName<fw::Rectangle>(*this, "Rectangle2");
}
fw::Ref<fw::StaticText> Window1::StaticTextStart() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextStart");
}
fw::Ref<ClassCanvasSliderTroisCurseursH> Window1::CanvasSliderStart() const {
    // OuvrirUnFilm writes this slider's range, cursor values and cursor positions directly through
    // this accessor, then redraws it.
    return fw::RuntimeWindowControlByName<ClassCanvasSliderTroisCurseursH>(*this, "CanvasSliderStart");
}
fw::Ref<fw::StaticText> Window1::StaticTextEnd() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextEnd");
}
fw::Ref<fw::StaticText> Window1::StaticText1() const {
    // Looked up by the same name as the other accessors, though no handler in these files uses
    // this label.
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText1");
}

}  // namespace strobelle
