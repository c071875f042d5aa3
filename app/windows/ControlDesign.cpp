/*
 * Builds each control kind's design-time property list from its design struct. Most lists start
 * with the shared name-and-place entries, then add the kind's own entries in a fixed order, with
 * the font entries placed where that kind expects them. Entries that no control of the program
 * varies are written as constants; the rest come from struct fields. The picture-button list opens
 * with three entries of its own before name and place. The slider list extends the picture-button
 * list, so the two stay in step.
 */
#include "app/windows/ControlDesign.h"

namespace strobelle {

namespace {

// A lock holds when its letter appears anywhere in locks, so "LT" and "TL" lock the same edges,
// other letters are ignored, and an empty string locks nothing.
bool Locked(const ControlPlace& at, char edge) { return at.locks.find(edge) != std::string::npos; }

// Adds the entries from Name to LockBottom: the name, the array index, the frame and the locks.
void AppendNameAndPlace(fw::PropertyList& list, const std::string& name, const ControlPlace& at) {
    // Inserting at the end keeps whatever the list already holds ahead of these entries, which
    // ClassBoutonList relies on.
    list.insert(list.end(), {
        {"Name", name}, {"Index", kNoIndex},
        {"Left", at.left}, {"Top", at.top}, {"Width", at.width}, {"Height", at.height},
        {"LockLeft", Locked(at, 'L')}, {"LockTop", Locked(at, 'T')},
        {"LockRight", Locked(at, 'R')}, {"LockBottom", Locked(at, 'B')},
    });
}

fw::PropertyList NameAndPlace(const std::string& name, const ControlPlace& at) {
    fw::PropertyList list;
    AppendNameAndPlace(list, name, at);
    return list;
}

// The font entries, from TextFont to Underline.
void AppendFont(fw::PropertyList& list, bool bold) {
    // Every kind uses the System face with no italic or underline. Only static texts pass a bold
    // flag from their design; the other kinds pass false.
    list.insert(list.end(), {{"TextFont", "System"}, {"Bold", bold}, {"Italic", false}, {"Underline", false}});
}

}  // namespace

fw::PropertyList StaticTextList(const StaticTextDesign& design) {
    fw::PropertyList list = NameAndPlace(design.name, design.at);
    // TabPanelIndex is 0 and Enabled is true for every static text; of these entries, only
    // TabIndex, Text, TextAlign, TextColor, Multiline and Visible come from the design.
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", design.tabIndex},
        {"Text", design.text},
        {"TextAlign", design.textAlign},
        {"TextColor", fw::PropColor{design.textColor}},
        {"Multiline", design.multiline},
        {"Enabled", true}, {"Visible", design.visible},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
    });
    AppendFont(list, design.bold);
    // InitialParent comes last and names the enclosing rectangle; it is empty when the control
    // sits directly on the window.
    list.insert(list.end(), {{"DataSource", ""}, {"DataField", ""}, {"InitialParent", design.at.parent}});
    return list;
}

fw::PropertyList CheckBoxList(const CheckBoxDesign& design) {
    fw::PropertyList list = NameAndPlace(design.name, design.at);
    // Unlike a static text, a check box is always a tab stop and always visible.
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", design.tabIndex}, {"TabStop", true},
        {"Caption", design.caption},
        {"Enabled", true}, {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
    });
    AppendFont(list, false);
    // State and Value are copied from the design independently of each other.
    list.insert(list.end(), {
        {"State", design.state}, {"Value", design.value},
        {"DataSource", ""}, {"DataField", ""},
        {"InitialParent", design.at.parent},
    });
    return list;
}

fw::PropertyList RectangleList(const RectangleDesign& design) {
    fw::PropertyList list = NameAndPlace(design.name, design.at);
    // A rectangle has no tab order or font entries beyond TabPanelIndex, and each of its three
    // colours is wrapped in PropColor like every other colour entry.
    list.insert(list.end(), {
        {"TabPanelIndex", 0},
        {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"Enabled", true},
        {"FillColor", fw::PropColor{design.fillColor}},
        {"BorderWidth", design.borderWidth},
        {"TopLeftColor", fw::PropColor{design.topLeftColor}},
        {"BottomRightColor", fw::PropColor{design.bottomRightColor}},
        {"InitialParent", design.at.parent},
    });
    return list;
}

fw::PropertyList MoviePlayerList(const MoviePlayerDesign& design) {
    fw::PropertyList list = NameAndPlace(design.name, design.at);
    // AutoResize is fixed to false. Border through Palindrome come from the design, whose defaults
    // give a bordered player with speaker and step, with AutoPlay, Looping and Palindrome all off.
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", design.tabIndex}, {"TabStop", true},
        {"AutoResize", false},
        {"Border", design.border}, {"Speaker", design.speaker}, {"HasStep", design.hasStep},
        {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"PlayerType", design.playerType}, {"Controller", design.controller},
        {"AutoPlay", design.autoPlay}, {"Looping", design.looping}, {"Palindrome", design.palindrome},
        {"InitialParent", design.at.parent},
    });
    return list;
}

fw::PropertyList TextAreaList(const TextAreaDesign& design) {
    fw::PropertyList list = NameAndPlace(design.name, design.at);
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", design.tabIndex}, {"TabStop", true},
        {"Border", design.border},
        {"Multiline", design.multiline},
        {"ScrollbarHorizontal", design.scrollbarHorizontal}, {"ScrollbarVertical", design.scrollbarVertical},
        {"Styled", design.styled},
        {"UseFocusRing", true},
        {"TextColor", fw::PropColor{design.textColor}}, {"BackColor", fw::PropColor{design.backColor}},
        {"Enabled", true},
        {"Format", ""},
        {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"HideSelection", true},
    });
    // The font entries fall between HideSelection and Text, so this list is built in three inserts
    // around them.
    AppendFont(list, false);
    list.insert(list.end(), {
        {"Text", design.text},
        {"Mask", ""},
        {"ReadOnly", design.readOnly},
        {"LimitText", design.limitText},
        {"AcceptTabs", design.acceptTabs},
        {"Alignment", design.alignment},
        {"DataSource", ""}, {"DataField", ""},
        {"InitialParent", design.at.parent},
    });
    return list;
}

fw::PropertyList BevelButtonList(const BevelButtonDesign& design) {
    fw::PropertyList list = NameAndPlace(design.name, design.at);
    // Here InitialParent comes right after the tab entries rather than last, as in the other
    // kinds. AcceptFocus is fixed to false.
    list.insert(list.end(), {
        {"TabPanelIndex", 0}, {"TabIndex", design.tabIndex}, {"TabStop", true},
        {"InitialParent", design.at.parent},
        {"Visible", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"Enabled", true},
        {"Caption", design.caption},
        {"CaptionAlign", design.captionAlign}, {"CaptionPlacement", design.captionPlacement},
        {"CaptionDelta", design.captionDelta},
        {"IconAlign", design.iconAlign}, {"IconDX", design.iconDX}, {"IconDY", design.iconDY},
        {"Bevel", design.bevel},
        {"HasMenu", design.hasMenu},
        {"HasBackColor", design.hasBackColor}, {"BackColor", fw::PropColor{design.backColor}},
        {"TextColor", fw::PropColor{design.textColor}},
        {"Value", design.value},
        {"MenuValue", design.menuValue},
        {"ButtonType", design.buttonType},
        {"AcceptFocus", false},
    });
    // The font entries close this list, after ButtonType and AcceptFocus.
    AppendFont(list, false);
    return list;
}

fw::PropertyList ClassBoutonList(const CanvasDesign& design) {
    // The list opens with DoubleBuffer, TabStop and TabIndex before the name-and-place entries, so
    // AppendNameAndPlace appends to a non-empty list instead of NameAndPlace starting one.
    fw::PropertyList list = {{"DoubleBuffer", false}, {"TabStop", true}, {"TabIndex", design.tabIndex}};
    AppendNameAndPlace(list, design.name, design.at);
    // Of these entries, only Visible and HelpTag come from the design; the focus, tab-acceptance
    // and erase entries are fixed.
    list.insert(list.end(), {
        {"TabPanelIndex", 0},
        {"Visible", design.visible},
        {"HelpTag", design.helpTag},
        {"AutoDeactivate", true},
        {"Enabled", true},
        {"UseFocusRing", true},
        {"AcceptFocus", false}, {"AcceptTabs", false},
        {"EraseBackground", true},
        {"InitialParent", design.at.parent},
    });
    return list;
}

fw::PropertyList SliderList(const SliderDesign& design) {
    // Starts from the full picture-button list, so a slider carries every canvas entry before its
    // own, and any change to ClassBoutonList changes sliders too.
    fw::PropertyList list = ClassBoutonList(design.canvas);
    // The slider entries follow in a fixed order. With the defaults, Maximum is 255,
    // NbSubDivisions is 5 and LargeurCurseur is 11.
    list.insert(list.end(), {
        {"CouleurFond", fw::PropColor{design.couleurFond}},
        {"CouleursGraduations", fw::PropColor{design.couleursGraduations}},
        {"CouleurCurseurDroit", fw::PropColor{design.couleurCurseurDroit}},
        {"CouleurCurseurGauche", fw::PropColor{design.couleurCurseurGauche}},
        {"CouleurCurseurMilieu", fw::PropColor{design.couleurCurseurMilieu}},
        {"Maximum", design.maximum},
        {"LargeurCurseur", design.largeurCurseur},
        {"DessinerCadre", design.dessinerCadre},
        {"DessinerFond", design.dessinerFond},
        {"CouleurCadre", fw::PropColor{design.couleurCadre}},
        {"NbSubDivisions", design.nbSubDivisions},
        {"CouleurDebutDegrade", fw::PropColor{design.couleurDebutDegrade}},
        {"CouleurFinDegrade", fw::PropColor{design.couleurFinDegrade}},
    });
    return list;
}

}  // namespace strobelle
