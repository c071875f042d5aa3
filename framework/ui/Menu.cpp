#include "Menu.h"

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

Ref<MenuItem> MenuItem::FindItem(const std::string& name) const {
    for (const Ref<MenuItem>& item : mItems) {
        if (item->Name() == name) return item;
        if (Ref<MenuItem> below = item->FindItem(name)) return below;
    }
    return nullptr;
}

Ref<MenuItem> MenuItem::Item(std::size_t index) const {
    return index < mItems.size() ? mItems[index] : Ref<MenuItem>();
}

}  // namespace fw
