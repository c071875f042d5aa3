/*
 * Turns a WindowDesign into the named property list that a window applies in its Layout.
 */
#include "app/windows/WindowDesign.h"

namespace strobelle {

// Writes every field in struct order, so names the caller left out still get their defaults.
// backColor is wrapped in fw::PropColor so that it is entered as a colour value.
fw::PropertyList WindowList(const WindowDesign& design) {
    return {
        {"Placement", design.placement},
        {"Width", design.width},
        {"Height", design.height},
        {"MinWidth", design.minWidth},
        {"MinHeight", design.minHeight},
        {"MaxWidth", design.maxWidth},
        {"MaxHeight", design.maxHeight},
        {"Frame", design.frame},
        {"Composite", design.composite},
        {"HasBackColor", design.hasBackColor},
        {"BackColor", fw::PropColor{design.backColor}},
        {"Title", design.title},
        {"Visible", design.visible},
        {"FullScreen", design.fullScreen},
        {"MenuBarVisible", design.menuBarVisible},
        {"CloseButton", design.closeButton},
        {"Resizeable", design.resizeable},
        {"LiveResize", design.liveResize},
        {"MaximizeButton", design.maximizeButton},
        {"MinimizeButton", design.minimizeButton},
        {"MacProcID", design.macProcID},
    };
}

}  // namespace strobelle
