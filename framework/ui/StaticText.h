#pragma once

#include "TextControl.h"

#include <cstdint>
#include <string>

namespace fw {

// A label. A carriage return (Chr(13)) in its text breaks the line. TextAlign: 0 left,
// 1 centred, 2 right.
//
// Events: "Open" ( ), "MouseDown" (int32, int32) -> bool, "MouseDrag" (int32, int32),
// "MouseUp" (int32, int32), "MouseEnter" ( ), "MouseExit" ( ). A MouseDown that returns true is
// followed by MouseDrag while the button is held and one MouseUp; one that returns false by
// neither.
class StaticText : public TextControl {
public:
    StaticText();

    const std::string& Text() const noexcept { return mText; }
    void SetText(const std::string& text);
    std::int32_t TextAlign() const noexcept { return mTextAlign; }
    void SetTextAlign(std::int32_t align);
    bool Multiline() const noexcept { return mMultiline; }
    void SetMultiline(bool v);

protected:
    virtual bool OnMouseDown(std::int32_t x, std::int32_t y) {
        return RaiseEvent<bool, std::int32_t, std::int32_t>("MouseDown", x, y);
    }
    virtual void OnMouseDrag(std::int32_t x, std::int32_t y) {
        RaiseEvent<void, std::int32_t, std::int32_t>("MouseDrag", x, y);
    }
    virtual void OnMouseUp(std::int32_t x, std::int32_t y) {
        RaiseEvent<void, std::int32_t, std::int32_t>("MouseUp", x, y);
    }
    virtual void OnMouseEnter() { RaiseEvent("MouseEnter"); }
    virtual void OnMouseExit() { RaiseEvent("MouseExit"); }

    const PropertySetters& Setters() const override;

private:
    friend class LabelWidget;
    template <class, class>
    friend class PressWidget;
    void ApplyText();

    std::string mText;
    std::int32_t mTextAlign = 0;
    bool mMultiline = false;
};

}  // namespace fw
