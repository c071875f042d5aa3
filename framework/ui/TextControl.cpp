#include "TextControl.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include <cmath>

namespace fw {

TextControl::TextControl(QWidget* widget) : Control(widget) { ApplyTextStyle(); }

void TextControl::SetTextSize(double pixels) {
    mTextSize = pixels;
    ApplyTextStyle();
}

void TextControl::SetTextFont(const std::string& name) {
    mTextFont = name;
    ApplyTextStyle();
}

void TextControl::SetBold(bool v) {
    mBold = v;
    ApplyTextStyle();
}

void TextControl::SetItalic(bool v) {
    mItalic = v;
    ApplyTextStyle();
}

void TextControl::SetUnderline(bool v) {
    mUnderline = v;
    ApplyTextStyle();
}

void TextControl::SetTextColor(Color c) {
    mTextColor = c;
    ApplyTextStyle();
}

void TextControl::ApplyTextStyle() {
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    QFont font = QApplication::font();
    // "System" (and no name) is the platform's own font.
    if (!mTextFont.empty() && mTextFont != "System") font.setFamily(QString::fromStdString(mTextFont));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(mTextSize > 0 ? mTextSize : kDefaultTextSize))));
    font.setBold(mBold);
    font.setItalic(mItalic);
    font.setUnderline(mUnderline);
    widget->setFont(font);
    QPalette palette = widget->palette();
    const QColor color(Red(mTextColor), Green(mTextColor), Blue(mTextColor));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color);
    }
    widget->setPalette(palette);
}

const PropertySetters& TextControl::TextControlSetters() {
    static const PropertySetters setters = [] {
        PropertySetters s(&ControlSetters());
        s.Add("TextFont", &TextControl::SetTextFont)
            .Add("Bold", &TextControl::SetBold)
            .Add("Italic", &TextControl::SetItalic)
            .Add("Underline", &TextControl::SetUnderline)
            .Add("TextColor", &TextControl::SetTextColor);
        return s;
    }();
    return setters;
}

}  // namespace fw
