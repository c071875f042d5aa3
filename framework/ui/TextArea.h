#pragma once

#include "TextControl.h"

#include "framework/base/Color.h"

#include <cstdint>
#include <string>

namespace fw {

// A multi-line text field. A carriage return (Chr(13)) in its text breaks the line, and line
// breaks read back as carriage returns. Editable unless ReadOnly. Alignment: 0 left, 1 centred,
// 2 right.
//
// Events: "Open" ( ).
class TextArea : public TextControl {
public:
    TextArea();

    std::string Text() const;
    void SetText(const std::string& text);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    Color BackColor() const noexcept { return mBackColor; }
    void SetBackColor(Color c);
    std::int32_t Alignment() const noexcept { return mAlignment; }
    void SetAlignment(std::int32_t align);
    bool Border() const noexcept { return mBorder; }
    void SetBorder(bool v);
    bool ScrollbarVertical() const noexcept { return mScrollbarVertical; }
    void SetScrollbarVertical(bool v);
    bool ScrollbarHorizontal() const noexcept { return mScrollbarHorizontal; }
    void SetScrollbarHorizontal(bool v);
    void SetAcceptTabs(bool v);

protected:
    void ApplyTextStyle() override;
    const PropertySetters& Setters() const override;

private:
    Color mBackColor = 0xFFFFFFu;
    std::int32_t mAlignment = 0;
    bool mBorder = true;
    bool mScrollbarVertical = true;
    bool mScrollbarHorizontal = false;
};

}  // namespace fw
