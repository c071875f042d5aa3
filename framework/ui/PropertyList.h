#pragma once

#include "framework/base/Color.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fw {

// A colour entry of a property list (a plain integer entry is an Int32).
struct PropColor {
    Color value;
};

// One value of a design-time property list: boolean, 32-bit integer, colour or string.
class PropertyValue {
public:
    PropertyValue(bool v) : mValue(v) {}
    PropertyValue(std::int32_t v) : mValue(v) {}
    PropertyValue(PropColor v) : mValue(v) {}
    PropertyValue(std::string v) : mValue(std::move(v)) {}
    PropertyValue(const char* v) : mValue(std::string(v)) {}

    bool IsBool() const noexcept { return std::holds_alternative<bool>(mValue); }
    bool IsInt32() const noexcept { return std::holds_alternative<std::int32_t>(mValue); }
    bool IsColor() const noexcept { return std::holds_alternative<PropColor>(mValue); }
    bool IsString() const noexcept { return std::holds_alternative<std::string>(mValue); }

    // Each throws std::invalid_argument when the value is of another kind.
    bool AsBool() const;
    std::int32_t AsInt32() const;
    Color AsColor() const;
    const std::string& AsString() const;

private:
    std::variant<bool, std::int32_t, PropColor, std::string> mValue;
};

struct PropertyEntry {
    std::string name;
    PropertyValue value;
};

// An ordered list of (name, value) entries, applied entry by entry in list order.
using PropertyList = std::vector<PropertyEntry>;

class PropertyTarget;

// The setters of one class, by property name, chained to those of its base class. A class
// registers each settable property once, by name, as a setter method or as a public field.
class PropertySetters {
public:
    using Setter = std::function<void(PropertyTarget&, const PropertyValue&)>;

    explicit PropertySetters(const PropertySetters* base = nullptr) : mBase(base) {}

    // A setter method SetX(v) of class T; V is bool, std::int32_t, Color or std::string.
    template <class T, class V>
    PropertySetters& Add(const std::string& name, void (T::*setter)(V)) {
        mSetters[name] = [setter](PropertyTarget& target, const PropertyValue& value) {
            (static_cast<T&>(target).*setter)(Convert<std::decay_t<V>>(value));
        };
        return *this;
    }

    // A public field of class T, written directly.
    template <class T, class V>
    PropertySetters& Field(const std::string& name, V T::*field) {
        mSetters[name] = [field](PropertyTarget& target, const PropertyValue& value) {
            static_cast<T&>(target).*field = Convert<V>(value);
        };
        return *this;
    }

    // A property that is accepted and kept by the framework but has no effect here.
    PropertySetters& Ignore(const std::string& name);
    // The same, for a property of a declared type: a value of another kind is refused.
    template <class V>
    PropertySetters& Ignore(const std::string& name) {
        mSetters[name] = [](PropertyTarget&, const PropertyValue& value) { static_cast<void>(Convert<V>(value)); };
        return *this;
    }

    // The setter for a name, looked up in this class, then its bases; nullptr when none has it.
    const Setter* Find(const std::string& name) const;

private:
    template <class V>
    static V Convert(const PropertyValue& value) {
        if constexpr (std::is_same_v<V, bool>) {
            return value.AsBool();
        } else if constexpr (std::is_same_v<V, std::int32_t>) {
            return value.AsInt32();
        } else if constexpr (std::is_same_v<V, Color>) {
            return value.AsColor();
        } else {
            static_assert(std::is_same_v<V, std::string>, "a property is bool, Int32, Color or string");
            return value.AsString();
        }
    }

    const PropertySetters* mBase;
    std::map<std::string, Setter> mSetters;
};

// An object whose properties can be set by name: windows and controls.
class PropertyTarget {
public:
    virtual ~PropertyTarget() = default;

    // Applies one entry. Throws std::invalid_argument for a name the class does not know or a
    // value of the wrong kind.
    void SetProperty(const std::string& name, const PropertyValue& value);

protected:
    // The class's setter table; a derived class returns its own, chained to its base's.
    virtual const PropertySetters& Setters() const = 0;
};

// Applies a design-time property list, entry by entry, in list order.
void _SetProperties(PropertyTarget& target, const PropertyList& list);

}  // namespace fw
