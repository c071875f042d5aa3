/*
 * Base class for controls that show text. Each style setter stores its value and rebuilds the
 * whole font and text palette through ApplyTextStyle, which subclasses extend; TextArea, for
 * example, adds its background colour. WithLineFeeds is the shared carriage-return conversion.
 * TextControlSetters adds the style names on top of ControlSetters, but TextSize and TextUnit are
 * not in it.
 */
#include "TextControl.h"

#include "PictureImage.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include <cmath>

namespace fw {

// A virtual call from a constructor runs this class's version, not a subclass override.
TextControl::TextControl(QWidget* widget) : Control(widget) { ApplyTextStyle(); }

void TextControl::SetTextSize(double pixels) { Restyle(mTextSize, pixels); }
void TextControl::SetTextFont(const std::string& name) { Restyle(mTextFont, name); }
void TextControl::SetBold(bool v) { Restyle(mBold, v); }
void TextControl::SetItalic(bool v) { Restyle(mItalic, v); }
void TextControl::SetUnderline(bool v) { Restyle(mUnderline, v); }
void TextControl::SetTextColor(Color c) { Restyle(mTextColor, c); }

template <class T>
void TextControl::Restyle(T& field, const T& value) {
    field = value;
    ApplyTextStyle();
}

void TextControl::ApplyTextStyle() {
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    // Starting from the application font each time means every attribute not set below comes from
    // the application default.
    QFont font = QApplication::font();
    if (mTextFont.empty() || mTextFont == "System") {
        // The windows were laid out for a narrow system font: labels such as "Start 00h 00min 10s "
        // just fill their 100 pixels at size 10. The platform's usual sans serif is wider, so the
        // system font is its semi-condensed cut (DejaVu Sans Condensed where installed).
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setStretch(QFont::SemiCondensed);
    } else {
        font.setFamily(QString::fromStdString(mTextFont));
    }
    // A size of zero or less falls back to 12. Other sizes are rounded, and the result is at least
    // 1: 10.5 becomes 11, and 0.4 rounds to 0 and so becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(mTextSize > 0 ? mTextSize : kDefaultTextSize))));
    font.setBold(mBold);
    font.setItalic(mItalic);
    font.setUnderline(mUnderline);
    widget->setFont(font);
    // All three roles are set, so labels, editors and button text all use the same colour.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        SetWidgetColor(role, mTextColor);
    }
}

void TextControl::SetWidgetColor(QPalette::ColorRole role, Color c) {
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    // The palette is copied, one role is changed, and the copy is set back, so the other roles
    // keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(c));
    widget->setPalette(palette);
}

QString TextControl::WithLineFeeds(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // "\r\n" is replaced first so it becomes one break: "a\r\nb" becomes "a\nb". In the opposite
    // order it would become "a\n\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

const PropertySetters& TextControl::TextControlSetters() {
    // Built once on first call and shared by every text control.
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
