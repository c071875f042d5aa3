#pragma once

#include "framework/base/Color.h"
#include "framework/ui/PropertyList.h"

#include <cstdint>
#include <string>

namespace strobelle {

// The values of a window's own design-time property list, in list order. The defaults are the
// values that every window of the program shares.
struct WindowDesign {
    std::int32_t placement = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t minWidth = 64;
    std::int32_t minHeight = 64;
    std::int32_t maxWidth = 32000;
    std::int32_t maxHeight = 32000;
    std::int32_t frame = 0;
    bool composite = false;
    bool hasBackColor = true;
    fw::Color backColor = 0xFFFFFFu;
    std::string title;
    bool visible = true;
    bool fullScreen = false;
    bool menuBarVisible = true;
    bool closeButton = true;
    bool resizeable = false;
    bool liveResize = false;
    bool maximizeButton = false;
    bool minimizeButton = true;
    std::int32_t macProcID = 0;
};

// The window's list: every window property, by name, in the order a window's list holds them.
fw::PropertyList WindowList(const WindowDesign& design);

}  // namespace strobelle
