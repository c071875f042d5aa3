#pragma once

#include "TextControl.h"

#include <cstdint>
#include <string>

namespace fw {

// A check box. State: 0 unchecked, 1 checked, 2 mixed; Value is State 1.
//
// Events: "Open" ( ), "Action" ( ) when the user clicks it.
class CheckBox : public TextControl {
public:
    CheckBox();

    bool Value() const;
    void SetValue(bool v);
    std::int32_t State() const;
    void SetState(std::int32_t state);
    std::string Caption() const;
    void SetCaption(const std::string& caption);

protected:
    virtual void OnAction() { RaiseEvent("Action"); }

    const PropertySetters& Setters() const override;

private:
    friend class CheckBoxWidget;
};

}  // namespace fw
