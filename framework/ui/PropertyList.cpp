/*
 * Implements the checked accessors of property values and the name lookup that applies a
 * design-time property list to a window or control. A setter table is searched from the object's
 * own class up its base chain, so the first table holding a name wins. A value of the wrong kind
 * surfaces as std::invalid_argument tagged with the property name.
 */
#include "PropertyList.h"

#include <stdexcept>

namespace fw {

namespace {

[[noreturn]] void WrongKind(const char* wanted) {
    throw std::invalid_argument(std::string("property value is not ") + wanted);
}

}  // namespace

bool PropertyValue::AsBool() const {
    if (!IsBool()) WrongKind("a boolean");
    return std::get<bool>(mValue);
}

std::int32_t PropertyValue::AsInt32() const {
    if (!IsInt32()) WrongKind("a 32-bit integer");
    return std::get<std::int32_t>(mValue);
}

Color PropertyValue::AsColor() const {
    if (!IsColor()) WrongKind("a colour");
    return std::get<PropColor>(mValue).value;
}

const std::string& PropertyValue::AsString() const {
    if (!IsString()) WrongKind("a string");
    return std::get<std::string>(mValue);
}

PropertySetters& PropertySetters::Ignore(const std::string& name) {
    // Accepts a value of any kind and discards it.
    mSetters[name] = [](PropertyTarget&, const PropertyValue&) {};
    return *this;
}

const PropertySetters::Setter* PropertySetters::Find(const std::string& name) const {
    for (const PropertySetters* table = this; table != nullptr; table = table->mBase) {
        const auto it = table->mSetters.find(name);
        if (it != table->mSetters.end()) return &it->second;
    }
    return nullptr;
}

void PropertyTarget::SetProperty(const std::string& name, const PropertyValue& value) {
    const PropertySetters::Setter* setter = Setters().Find(name);
    if (setter == nullptr) throw std::invalid_argument("no property \"" + name + "\" to set");
    try {
        (*setter)(*this, value);
    } catch (const std::invalid_argument& e) {
        // A wrong kind thrown by a converter becomes, for example: property "Border": property
        // value is not a boolean.
        throw std::invalid_argument("property \"" + name + "\": " + e.what());
    }
}

void _SetProperties(PropertyTarget& target, const PropertyList& list) {
    // Stops at the first entry that throws; entries before it stay applied.
    for (const PropertyEntry& entry : list) target.SetProperty(entry.name, entry.value);
}

}  // namespace fw
