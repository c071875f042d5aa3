#pragma once

#include "Control.h"

#include "framework/base/Color.h"

#include <QPalette>
#include <QString>

#include <string>

namespace fw {

// The framework's text size, in pixels, for controls whose window gives none.
inline constexpr double kDefaultTextSize = 12.0;

// A control that shows text: font, size in pixels, style and colour.
class TextControl : public Control {
public:
    double TextSize() const noexcept { return mTextSize; }
    void SetTextSize(double pixels);
    // The unit of TextSize; sizes are always pixels here, so it has no effect.
    std::int32_t TextUnit() const noexcept { return mTextUnit; }
    void SetTextUnit(std::int32_t unit) noexcept { mTextUnit = unit; }
    const std::string& TextFont() const noexcept { return mTextFont; }
    void SetTextFont(const std::string& name);
    bool Bold() const noexcept { return mBold; }
    void SetBold(bool v);
    bool Italic() const noexcept { return mItalic; }
    void SetItalic(bool v);
    bool Underline() const noexcept { return mUnderline; }
    void SetUnderline(bool v);
    Color TextColor() const noexcept { return mTextColor; }
    void SetTextColor(Color c);

protected:
    explicit TextControl(QWidget* widget);

    // Applies font and colour to the widget; a kind that shows text elsewhere extends it.
    virtual void ApplyTextStyle();

    static const PropertySetters& TextControlSetters();
    // Gives a colour role of the widget's palette a colour.
    void SetWidgetColor(QPalette::ColorRole role, Color c);
    // The text as a Qt widget shows it: a carriage return (alone or before a line feed) breaks
    // the line, as a line feed does.
    static QString WithLineFeeds(const std::string& text);

private:
    template <class T>
    void Restyle(T& field, const T& value);

    double mTextSize = kDefaultTextSize;
    std::int32_t mTextUnit = 0;
    std::string mTextFont = "System";
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    Color mTextColor = 0x000000u;
};

}  // namespace fw
