#pragma once

#include "framework/base/Ref.h"
#include "framework/ui/Menu.h"
#include "framework/ui/Window.h"

namespace strobelle {

// The main window, where the user works. It shows the program's menu bar.
class Window1 : public fw::Window {
public:
    static constexpr char kClassName[] = "Window1.Window1";

    Window1();

    // The items of the window's menu bar, found by name at each call; nil when the bar has no
    // item of that name. Raise NilObjectException while the window has no menu bar.
    fw::Ref<fw::MenuItem> HelpMenu() const;
    fw::Ref<fw::AppleMenuItem> AppleAboutApplication() const;
    fw::Ref<fw::MenuItem> HelpApplicationHelp() const;
    fw::Ref<fw::MenuItem> EditMenu() const;
    fw::Ref<fw::MenuItem> EditSelectAll() const;
    fw::Ref<fw::MenuItem> UntitledMenu0() const;
    fw::Ref<fw::MenuItem> EditClear() const;
    fw::Ref<fw::MenuItem> EditPaste() const;
    fw::Ref<fw::MenuItem> EditCopy() const;
    fw::Ref<fw::MenuItem> EditCut() const;
    fw::Ref<fw::MenuItem> UntitledMenu1() const;
    fw::Ref<fw::MenuItem> EditUndo() const;
    fw::Ref<fw::MenuItem> FileMenu() const;
    fw::Ref<fw::QuitMenuItem> FileQuit() const;
    fw::Ref<fw::MenuItem> FileSave() const;
    fw::Ref<fw::MenuItem> FileOpen() const;

protected:
    // Sets the window's menu bar, then applies the window's list.
    void Layout() override;

private:
    template <class Item = fw::MenuItem>
    fw::Ref<Item> MenuItemNamed(const char* name) const {
        return fw::RefCast<Item>(MenuBar()->FindItem(name));
    }
};

using Window1Ref = fw::Ref<Window1>;

// The open main window, or else a new one, built (and visible once built).
Window1Ref Window1();

}  // namespace strobelle
