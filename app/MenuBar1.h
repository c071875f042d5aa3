#pragma once

#include "framework/base/Ref.h"
#include "framework/ui/Menu.h"

namespace strobelle {

// The program's one menu bar: File, Edit and Help. The application object and the main window
// both show this same object.
class MenuBar1 : public fw::MenuBar {
public:
    // Fills the bar: Untitled0, Untitled1, Untitled2, in this order.
    void Constructor();
    void Untitled0();  // the File menu
    void Untitled1();  // the Edit menu
    void Untitled2();  // the Help menu
};

using MenuBar1Ref = fw::Ref<MenuBar1>;

// The single menu bar, built and filled on the first call; every later call returns it.
MenuBar1Ref MenuBar1();
// The bar held by the module as it stands (nil before the first MenuBar1() and after the stop).
MenuBar1Ref MenuBar1Instance();
// Empties the module's hold on the bar (the stop).
void ReleaseMenuBar1();

}  // namespace strobelle
