// The main window's twenty controls: their design-time lists, their creation in order with the
// presets of their kind, and the binding of the window's handlers.
#include "app/ProductInfo.h"
#include "app/windows/Window1.h"

#include "framework/ui/PropertyList.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

namespace strobelle {

namespace {

// No control of this window belongs to a control array.
constexpr std::int32_t kNoIndex = std::numeric_limits<std::int32_t>::min();

constexpr fw::Color kWhite = 0xFFFFFF;
constexpr fw::Color kBlack = 0x000000;
constexpr fw::Color kYellow = 0xFFFF00;
constexpr fw::Color kBoxFill = 0x333333;
constexpr fw::Color kBoxBorder = 0x666666;

// Where a control stands: window coordinates, the edges locked to the window's ("LTRB", any
// subset) and the name of the rectangle that encloses it ("" for none).
struct Placement {
    std::int32_t left, top, width, height;
    std::string locks;
    std::string parent;
};

bool Locked(const Placement& at, char edge) { return at.locks.find(edge) != std::string::npos; }

void AppendLocks(fw::PropertyList& list, const Placement& at) {
    list.insert(list.end(), {
        {"LockLeft", Locked(at, 'L')}, {"LockTop", Locked(at, 'T')},
        {"LockRight", Locked(at, 'R')}, {"LockBottom", Locked(at, 'B')},
    });
}

// The entries every list starts with: Name, Index, the geometry and the locks.
fw::PropertyList NamePlaceAndLocks(const std::string& name, const Placement& at) {
    fw::PropertyList list = {
        {"Name", name}, {"Index", kNoIndex},
        {"Left", at.left}, {"Top", at.top}, {"Width", at.width}, {"Height", at.height},
    };
    AppendLocks(list, at);
    return list;
}

struct LabelDesign {
    Placement at;
    std::int32_t tabIndex;
    std::string text;
    std::int32_t textAlign;
    fw::Color textColor = kWhite;
    bool bold = false;
    bool visible = true;
};

fw::PropertyList LabelList(const std::string& name, const LabelDesign& d) {
    fw::PropertyList list = NamePlaceAndLocks(name, d.at);
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", d.tabIndex},
        {"Text", d.text},
        {"TextAlign", d.textAlign},
        {"TextColor", fw::PropColor{d.textColor}},
        {"Multiline", false},
        {"Enabled", true}, {"Visible", d.visible},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"TextFont", "System"}, {"Bold", d.bold}, {"Italic", false}, {"Underline", false},
        {"DataSource", ""}, {"DataField", ""},
        {"InitialParent", d.at.parent},
    });
    return list;
}

// The two page options: a box without a caption, off; a label beside it says what it does.
fw::PropertyList CheckBoxList(const std::string& name, const Placement& at, std::int32_t tabIndex) {
    fw::PropertyList list = NamePlaceAndLocks(name, at);
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", tabIndex}, {"TabStop", true},
        {"Caption", ""},
        {"Enabled", true}, {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"TextFont", "System"}, {"Bold", false}, {"Italic", false}, {"Underline", false},
        {"State", 0}, {"Value", false},
        {"DataSource", ""}, {"DataField", ""},
        {"InitialParent", at.parent},
    });
    return list;
}

// The two boxes: filled with the window's grey, a one-pixel border of a lighter grey.
fw::PropertyList BoxList(const std::string& name, const Placement& at) {
    fw::PropertyList list = NamePlaceAndLocks(name, at);
    list.insert(list.end(), {
        {"TabPanelIndex", 0},
        {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"Enabled", true},
        {"FillColor", fw::PropColor{kBoxFill}},
        {"BorderWidth", 1},
        {"TopLeftColor", fw::PropColor{kBoxBorder}}, {"BottomRightColor", fw::PropColor{kBoxBorder}},
        {"InitialParent", at.parent},
    });
    return list;
}

fw::PropertyList MoviePlayerList(const std::string& name, const Placement& at, std::int32_t tabIndex) {
    fw::PropertyList list = NamePlaceAndLocks(name, at);
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", tabIndex}, {"TabStop", true},
        {"AutoResize", false},
        {"Border", true}, {"Speaker", true}, {"HasStep", true},
        {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"PlayerType", 1}, {"Controller", 2},
        {"AutoPlay", false}, {"Looping", false}, {"Palindrome", false},
        {"InitialParent", at.parent},
    });
    return list;
}

// The canvas entries shared by the picture buttons and the sliders.
fw::PropertyList CanvasList(const std::string& name, const Placement& at, std::int32_t tabIndex,
                            const std::string& helpTag, bool visible) {
    fw::PropertyList list = {
        {"DoubleBuffer", false},
        {"TabStop", true}, {"TabIndex", tabIndex},
        {"Name", name}, {"Index", kNoIndex},
        {"Left", at.left}, {"Top", at.top}, {"Width", at.width}, {"Height", at.height},
    };
    AppendLocks(list, at);
    list.insert(list.end(), {
        {"TabPanelIndex", 0},
        {"Visible", visible},
        {"HelpTag", helpTag},
        {"AutoDeactivate", true},
        {"Enabled", true},
        {"UseFocusRing", true},
        {"AcceptFocus", false}, {"AcceptTabs", false},
        {"EraseBackground", true},
        {"InitialParent", at.parent},
    });
    return list;
}

fw::PropertyList ButtonList(const std::string& name, const Placement& at, std::int32_t tabIndex,
                            const std::string& helpTag) {
    return CanvasList(name, at, tabIndex, helpTag, true);
}

// The three sliders share their own fields; each slider's open handler sets them for its role.
fw::PropertyList SliderList(const std::string& name, const Placement& at, std::int32_t tabIndex,
                            bool visible = true) {
    fw::PropertyList list = CanvasList(name, at, tabIndex, "", visible);
    list.insert(list.end(), {
        {"CouleurFond", fw::PropColor{kBlack}},
        {"CouleursGraduations", fw::PropColor{kBlack}},
        {"CouleurCurseurDroit", fw::PropColor{kBlack}},
        {"CouleurCurseurGauche", fw::PropColor{kBlack}},
        {"CouleurCurseurMilieu", fw::PropColor{kBlack}},
        {"Maximum", 255},
        {"LargeurCurseur", 11},
        {"DessinerCadre", true}, {"DessinerFond", true},
        {"CouleurCadre", fw::PropColor{kWhite}},
        {"NbSubDivisions", 5},
        {"CouleurDebutDegrade", fw::PropColor{0x0000FF}},
        {"CouleurFinDegrade", fw::PropColor{kYellow}},
    });
    return list;
}

// The presets that this window gives a control of each kind before its list.
void Preset(fw::StaticText& label) {
    label.SetTextSize(static_cast<double>(10.0f));
    label.SetTextUnit(0);
}
void Preset(fw::CheckBox& box) { box.SetTextUnit(0); }
void Preset(fw::Control&) {}

}  // namespace

template <class Kind>
void Window1::AddControl(const std::string& name, const fw::PropertyList& list,
                         std::initializer_list<Binding<Kind>> handlers) {
    _AddControl(name, fw::New<Kind>());
    Preset(*fw::RuntimeWindowControlByName<Kind>(*this, name));
    fw::_SetProperties(*fw::RuntimeWindowControlByName<Kind>(*this, name), list);
    for (const Binding<Kind>& binding : handlers) {
        fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<Kind>(*this, name), binding.event, *this,
                                         binding.handler);
    }
}

void Window1::_CreateControls0() {
    using Slider = ClassCanvasSliderTroisCurseursH;
    using W = Window1;

    AddControl<fw::MoviePlayer>("MoviePlayer1", MoviePlayerList("MoviePlayer1", {20, 9, 400, 300, "LT", ""}, 1),
                                {{"Play", &W::MoviePlayer1_Play}});
    // Two labels that nothing writes and nobody sees: one invisible, one beyond the right edge.
    AddControl<fw::StaticText>(
        "StaticTextNbImagesParPages",
        LabelList("StaticTextNbImagesParPages",
                  {.at = {743, 606, -43, 20, "LRB", ""}, .tabIndex = 9, .text = "Pouet", .textAlign = 2,
                   .visible = false}),
        {});
    AddControl<fw::StaticText>(
        "StaticTextNbPages",
        LabelList("StaticTextNbPages",
                  {.at = {843, 600, -43, 20, "LRB", ""}, .tabIndex = 10, .text = "Pouet", .textAlign = 2}),
        {});

    // The settings box.
    AddControl<fw::Rectangle>("Rectangle1", BoxList("Rectangle1", {20, 412, 400, 163, "LT", ""}), {});
    AddControl<Slider>("CanvasSliderNombreImagesParSeconde",
                       SliderList("CanvasSliderNombreImagesParSeconde", {41, 452, 358, 14, "LRB", "Rectangle1"}, 0),
                       {{"OpenIndividuel", &W::CanvasSliderNombreImagesParSeconde_OpenIndividuel},
                        {"MouseDragInduviduel", &W::CanvasSliderNombreImagesParSeconde_MouseDragInduviduel}});
    AddControl<fw::CheckBox>("CheckBoxAfficherTemps",
                             CheckBoxList("CheckBoxAfficherTemps", {36, 513, 20, 20, "LB", "Rectangle1"}, 2), {});
    AddControl<fw::StaticText>("StaticTextNbImages",
                               LabelList("StaticTextNbImages", {.at = {301, 473, 80, 20, "RB", "Rectangle1"},
                                                                .tabIndex = 3,
                                                                .text = "",
                                                                .textAlign = 2,
                                                                .textColor = kYellow,
                                                                .bold = true}),
                               {});
    AddControl<fw::StaticText>("StaticTextNbPages1",
                               LabelList("StaticTextNbPages1", {.at = {75, 514, 299, 20, "LRB", "Rectangle1"},
                                                                .tabIndex = 4,
                                                                .text = "Show time line on the FlipBook",
                                                                .textAlign = 0}),
                               {});
    AddControl<fw::StaticText>("StaticTextNbPages11",
                               LabelList("StaticTextNbPages11", {.at = {75, 535, 299, 20, "LRB", "Rectangle1"},
                                                                 .tabIndex = 5,
                                                                 .text = "Print a thin red line on right ",
                                                                 .textAlign = 0}),
                               {});
    AddControl<fw::CheckBox>("CheckBoxAfficherMargeDroite",
                             CheckBoxList("CheckBoxAfficherMargeDroite", {36, 534, 20, 20, "LB", "Rectangle1"}, 6),
                             {});
    AddControl<Slider>("CanvasSliderNbImagesParPage",
                       SliderList("CanvasSliderNbImagesParPage", {288, 479, 111, 14, "LRB", "Rectangle1"}, 7, false),
                       {{"OpenIndividuel", &W::CanvasSliderNbImagesParPage_OpenIndividuel},
                        {"MouseDragInduviduel", &W::CanvasSliderNbImagesParPage_MouseDragInduviduel}});
    AddControl<fw::StaticText>("StaticTextNbImagesParSeconde",
                               LabelList("StaticTextNbImagesParSeconde", {.at = {36, 473, 80, 20, "RB", "Rectangle1"},
                                                                          .tabIndex = 1,
                                                                          .text = "pouet",
                                                                          .textAlign = 2}),
                               {});
    // Web, make and open buttons; they overlap by one pixel: web 311-340, open 340-369, make 369-398.
    AddControl<ClassBouton>("CanvasCadreSelectionOK1",
                            ButtonList("CanvasCadreSelectionOK1", {311, 524, 30, 30, "RB", "Rectangle1"}, 8,
                                       "Web site"),
                            {{"MouseDown_Individuel", &W::CanvasCadreSelectionOK1_MouseDown_Individuel},
                             {"Open_Individuel", &W::CanvasCadreSelectionOK1_Open_Individuel}});
    AddControl<ClassBouton>("CanvasCadreSelectionOK",
                            ButtonList("CanvasCadreSelectionOK", {369, 524, 30, 30, "RB", "Rectangle1"}, 9,
                                       "Make FlipBook"),
                            {{"Open_Individuel", &W::CanvasCadreSelectionOK_Open_Individuel},
                             {"MouseDown_Individuel", &W::CanvasCadreSelectionOK_MouseDown_Individuel}});
    AddControl<ClassBouton>("CanvasCadreSelectionOK11",
                            ButtonList("CanvasCadreSelectionOK11", {340, 524, 30, 30, "RB", "Rectangle1"}, 10,
                                       "Open a movie"),
                            {{"Open_Individuel", &W::CanvasCadreSelectionOK11_Open_Individuel},
                             {"MouseDown_Individuel", &W::CanvasCadreSelectionOK11_MouseDown_Individuel}});

    // The stretch box: the end label above the start/end slider, the start label below it.
    AddControl<fw::Rectangle>("Rectangle2", BoxList("Rectangle2", {20, 326, 400, 74, "LT", ""}), {});
    AddControl<fw::StaticText>(
        "StaticTextStart",
        LabelList("StaticTextStart",
                  {.at = {41, 372, 100, 20, "RB", "Rectangle2"}, .tabIndex = 0, .text = "", .textAlign = 0}),
        {});
    AddControl<Slider>("CanvasSliderStart", SliderList("CanvasSliderStart", {41, 357, 358, 14, "LRB", "Rectangle2"}, 1),
                       {{"OpenIndividuel", &W::CanvasSliderStart_OpenIndividuel},
                        {"MouseDragInduviduel", &W::CanvasSliderStart_MouseDragInduviduel},
                        {"MouseUpIndividuel", &W::CanvasSliderStart_MouseUpIndividuel}});
    AddControl<fw::StaticText>(
        "StaticTextEnd",
        LabelList("StaticTextEnd",
                  {.at = {319, 332, 100, 20, "RB", "Rectangle2"}, .tabIndex = 2, .text = "", .textAlign = 2}),
        {});

    AddControl<fw::StaticText>(
        "StaticText1",
        LabelList("StaticText1",
                  {.at = {20, 587, 400, 20, "LT", ""}, .tabIndex = 11, .text = CreditLine(), .textAlign = 1}),
        {});
}

// ---- Control accessors ------------------------------------------------------------------------

fw::Ref<fw::MoviePlayer> Window1::MoviePlayer1() const {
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
    return fw::RuntimeWindowControlByName<ClassCanvasSliderTroisCurseursH>(*this, "CanvasSliderStart");
}
fw::Ref<fw::StaticText> Window1::StaticTextEnd() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticTextEnd");
}
fw::Ref<fw::StaticText> Window1::StaticText1() const {
    return fw::RuntimeWindowControlByName<fw::StaticText>(*this, "StaticText1");
}

}  // namespace strobelle
