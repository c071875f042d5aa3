/*
 * Looks up items in a menu tree and keeps the handlers bound by item name.
 */
#include "Menu.h"

#include <utility>

namespace fw {

void MenuItem::Append(const Ref<MenuItem>& item) {
    if (!item) throw NilObjectException("no menu item to append");
    mItems.push_back(item);
}

Ref<MenuItem> MenuItem::Child(const std::string& name) const {
    for (const Ref<MenuItem>& item : mItems) {
        if (item->Name() == name) return item;
    }
    return nullptr;
}

// Depth first, each item is checked before its own children, so the first match in that order wins
// among duplicate names.
Ref<MenuItem> MenuItem::FindItem(const std::string& name) const {
    for (const Ref<MenuItem>& item : mItems) {
        if (item->Name() == name) return item;
        if (Ref<MenuItem> below = item->FindItem(name)) return below;
    }
    return nullptr;
}

Ref<MenuItem> MenuItem::Item(std::size_t index) const {
    // An index past the end yields nil rather than throwing.
    return index < mItems.size() ? mItems[index] : Ref<MenuItem>();
}

void MenuHandlers::Bind(const std::string& itemName, std::function<bool()> handler) {
    // Binding a name again replaces the earlier handler.
    mHandlers.insert_or_assign(itemName, std::move(handler));
}

const std::function<bool()>* MenuHandlers::Find(const std::string& itemName) const {
    const auto it = mHandlers.find(itemName);
    return it == mHandlers.end() ? nullptr : &it->second;
}

}  // namespace fw
