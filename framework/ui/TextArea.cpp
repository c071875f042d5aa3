/*
 * Backs the multi-line TextArea with a QPlainTextEdit. The text and ReadOnly are not kept in the
 * control: they are read from and written to the editor, with line breaks converted both ways. The
 * other properties are stored in fields and pushed to the editor when set. The constructor replays
 * the scroll bar and background defaults, which differ from the editor's own.
 */
#include "TextArea.h"

#include "ControlWidget.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace fw {

class TextAreaWidget : public QPlainTextEdit, public ControlLink {
public:
    explicit TextAreaWidget(TextArea* owner) : ControlLink(owner) {}
};

namespace {

QPlainTextEdit* Edit(const TextArea& area) { return static_cast<QPlainTextEdit*>(area.Widget()); }

}  // namespace

TextArea::TextArea() : TextControl(new TextAreaWidget(this)) {
    SetScrollbarVertical(mScrollbarVertical);
    SetScrollbarHorizontal(mScrollbarHorizontal);
    // TextControl's constructor ran only the base ApplyTextStyle, because the TextArea part was
    // not built yet. The background colour therefore first reaches the palette here.
    SetBackColor(mBackColor);
}

std::string TextArea::Text() const {
    QString text = Edit(*this)->toPlainText();
    // Line breaks come back as carriage returns. SetText("A\r\nB") stores "A\nB" in the editor,
    // which then reads back as "A\rB".
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text.toStdString();
}

void TextArea::SetText(const std::string& text) {
    Edit(*this)->setPlainText(WithLineFeeds(text));
}

// No field is kept; the editor itself is the only source.
bool TextArea::ReadOnly() const { return Edit(*this)->isReadOnly(); }

void TextArea::SetReadOnly(bool v) { Edit(*this)->setReadOnly(v); }

void TextArea::SetBackColor(Color c) {
    mBackColor = c;
    ApplyTextStyle();
}

void TextArea::SetAlignment(std::int32_t align) {
    mAlignment = align;
    QTextDocument* document = Edit(*this)->document();
    QTextOption option = document->defaultTextOption();
    // Alignment 1 centres and 2 aligns right; any other value aligns left. It is set as the
    // document's default option, so it applies to every paragraph.
    option.setAlignment(align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft);
    document->setDefaultTextOption(option);
}

void TextArea::SetBorder(bool v) {
    mBorder = v;
    Edit(*this)->setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TextArea::SetScrollbarVertical(bool v) {
    mScrollbarVertical = v;
    // The vertical bar is either always shown or never shown; it is never shown only as needed.
    Edit(*this)->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetScrollbarHorizontal(bool v) {
    mScrollbarHorizontal = v;
    QPlainTextEdit* edit = Edit(*this);
    // Without a horizontal scroll bar long lines wrap at the field's width.
    edit->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // With the horizontal bar on, lines do not wrap and the bar appears only when a line is too
    // long.
    edit->setLineWrapMode(v ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// When AcceptTabs is off, Tab moves focus instead of inserting a tab. The value is not stored, so
// it cannot be read back.
void TextArea::SetAcceptTabs(bool v) { Edit(*this)->setTabChangesFocus(!v); }

void TextArea::ApplyTextStyle() {
    // The base sets the text colour roles first, and then the Base role gets the field's
    // background.
    TextControl::ApplyTextStyle();
    SetWidgetColor(QPalette::Base, mBackColor);
}

const PropertySetters& TextArea::Setters() const {
    static const PropertySetters setters = [] {
        PropertySetters s(&TextControlSetters());
        s.Add("Text", &TextArea::SetText)
            .Add("ReadOnly", &TextArea::SetReadOnly)
            .Add("BackColor", &TextArea::SetBackColor)
            .Add("Alignment", &TextArea::SetAlignment)
            .Add("Border", &TextArea::SetBorder)
            .Add("ScrollbarVertical", &TextArea::SetScrollbarVertical)
            .Add("ScrollbarHorizontal", &TextArea::SetScrollbarHorizontal)
            .Add("AcceptTabs", &TextArea::SetAcceptTabs)
            .Ignore<bool>("Multiline")
            .Ignore<bool>("Styled")
            .Ignore<bool>("UseFocusRing")
            .Ignore<bool>("HideSelection")
            .Ignore<std::string>("Format")
            .Ignore<std::string>("Mask")
            .Ignore<std::int32_t>("LimitText");
        return s;
    }();
    return setters;
}

}  // namespace fw
