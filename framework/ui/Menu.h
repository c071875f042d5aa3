#pragma once

#include "framework/base/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// A menu item; a menu title is an item with children. Text uses "&" before the mnemonic letter;
// KeyboardShortcut is "Cmd+" and a key ("Cmd+O" becomes Ctrl+O), empty for none.
class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    MenuItem() = default;
    virtual ~MenuItem() = default;

    const std::string& Name() const noexcept { return mName; }
    void SetName(const std::string& v) { mName = v; }
    const std::string& Text() const noexcept { return mText; }
    void SetText(const std::string& v) { mText = v; }
    const std::string& KeyboardShortcut() const noexcept { return mShortcut; }
    void SetKeyboardShortcut(const std::string& v) { mShortcut = v; }
    bool AutoEnable() const noexcept { return mAutoEnable; }
    void SetAutoEnable(bool v) { mAutoEnable = v; }
    bool Enabled() const noexcept { return mEnabled; }
    void SetEnabled(bool v) { mEnabled = v; }
    // A separator is an item whose text is "-".
    bool IsSeparator() const noexcept { return mText == "-"; }

    // Adds an item at the end.
    void Append(const Ref<MenuItem>& item);
    // The direct child of that name, or nil.
    Ref<MenuItem> Child(const std::string& name) const;
    // The item of that name at any depth below this one, or nil.
    Ref<MenuItem> FindItem(const std::string& name) const;
    std::size_t Count() const noexcept { return mItems.size(); }
    Ref<MenuItem> Item(std::size_t index) const;

private:
    std::string mName;
    std::string mText;
    std::string mShortcut;
    bool mAutoEnable = false;
    bool mEnabled = true;
    std::vector<Ref<MenuItem>> mItems;
};

// The quit-kind item.
class QuitMenuItem : public MenuItem {};
// The About-kind item.
class AppleMenuItem : public MenuItem {};

// A menu bar: its children are the menu titles.
class MenuBar : public MenuItem {};

// Menu handlers bound by item name: a window's own, or the application's.
class MenuHandlers {
public:
    // Binds the handler to the item, replacing one bound before.
    void Bind(const std::string& itemName, std::function<bool()> handler);
    // The handler bound to the item, or nullptr.
    const std::function<bool()>* Find(const std::string& itemName) const;

private:
    std::map<std::string, std::function<bool()>> mHandlers;
};

}  // namespace fw
