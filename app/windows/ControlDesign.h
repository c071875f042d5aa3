#pragma once

#include "framework/base/Color.h"
#include "framework/ui/PropertyList.h"

#include <cstdint>
#include <limits>
#include <string>

namespace strobelle {

// The Index of a control that belongs to no control array; no control of the program does.
inline constexpr std::int32_t kNoIndex = std::numeric_limits<std::int32_t>::min();

// Where a control stands: window coordinates, the edges locked to the window's ("LTRB", any
// subset) and the name of the rectangle that encloses it ("" for none).
struct ControlPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string locks = "";
    std::string parent = "";
};

// The values of each kind's design-time list, in list order. The defaults are the values that
// the program's controls of that kind share.

struct StaticTextDesign {
    std::string name;
    ControlPlace at;
    std::int32_t tabIndex = 0;
    std::string text = "";
    std::int32_t textAlign = 0;
    fw::Color textColor = 0xFFFFFF;
    bool multiline = false;
    bool visible = true;
    bool bold = false;
};

struct CheckBoxDesign {
    std::string name;
    ControlPlace at;
    std::int32_t tabIndex = 0;
    std::string caption = "";
    std::int32_t state = 0;
    bool value = false;
};

// The boxes are filled with the main window's grey and have a one-pixel border of a lighter grey.
struct RectangleDesign {
    std::string name;
    ControlPlace at;
    fw::Color fillColor = 0x333333;
    std::int32_t borderWidth = 1;
    fw::Color topLeftColor = 0x666666;
    fw::Color bottomRightColor = 0x666666;
};

struct MoviePlayerDesign {
    std::string name;
    ControlPlace at;
    std::int32_t tabIndex = 0;
    bool border = true;
    bool speaker = true;
    bool hasStep = true;
    std::int32_t playerType = 1;
    std::int32_t controller = 2;
    bool autoPlay = false;
    bool looping = false;
    bool palindrome = false;
};

struct TextAreaDesign {
    std::string name;
    ControlPlace at;
    std::int32_t tabIndex = 0;
    bool border = true;
    bool multiline = true;
    bool scrollbarHorizontal = false;
    bool scrollbarVertical = true;
    bool styled = false;
    fw::Color textColor = 0x000000;
    fw::Color backColor = 0xFFFFFF;
    std::string text = "";
    bool readOnly = false;
    std::int32_t limitText = 0;
    bool acceptTabs = false;
    std::int32_t alignment = 0;
};

struct BevelButtonDesign {
    std::string name;
    ControlPlace at;
    std::int32_t tabIndex = 0;
    std::string caption = "";
    std::int32_t captionAlign = 3;
    std::int32_t captionPlacement = 1;
    std::int32_t captionDelta = 0;
    std::int32_t iconAlign = 0;
    std::int32_t iconDX = 0;
    std::int32_t iconDY = 0;
    std::int32_t bevel = 0;
    std::int32_t hasMenu = 0;
    bool hasBackColor = false;
    fw::Color backColor = 0x000000;
    fw::Color textColor = 0x000000;
    bool value = false;
    std::int32_t menuValue = 0;
    std::int32_t buttonType = 0;
};

// The canvas entries: the whole list of a picture button, the start of a slider's.
struct CanvasDesign {
    std::string name;
    ControlPlace at;
    std::int32_t tabIndex = 0;
    std::string helpTag = "";
    bool visible = true;
};

struct SliderDesign {
    CanvasDesign canvas;
    fw::Color couleurFond = 0x000000;
    fw::Color couleursGraduations = 0x000000;
    fw::Color couleurCurseurDroit = 0x000000;
    fw::Color couleurCurseurGauche = 0x000000;
    fw::Color couleurCurseurMilieu = 0x000000;
    std::int32_t maximum = 255;
    std::int32_t largeurCurseur = 11;
    bool dessinerCadre = true;
    bool dessinerFond = true;
    fw::Color couleurCadre = 0xFFFFFF;
    std::int32_t nbSubDivisions = 5;
    fw::Color couleurDebutDegrade = 0x0000FF;
    fw::Color couleurFinDegrade = 0xFFFF00;
};

// Each kind's list: every property of the kind, by name, in the order its lists hold them.
fw::PropertyList StaticTextList(const StaticTextDesign& design);
fw::PropertyList CheckBoxList(const CheckBoxDesign& design);
fw::PropertyList RectangleList(const RectangleDesign& design);
fw::PropertyList MoviePlayerList(const MoviePlayerDesign& design);
fw::PropertyList TextAreaList(const TextAreaDesign& design);
fw::PropertyList BevelButtonList(const BevelButtonDesign& design);
fw::PropertyList ClassBoutonList(const CanvasDesign& design);
fw::PropertyList SliderList(const SliderDesign& design);

}  // namespace strobelle
