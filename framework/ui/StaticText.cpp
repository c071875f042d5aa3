/*
 * Backs the StaticText label with a QLabel-based widget. The widget relays pointer entry and exit
 * to the control's MouseEnter and MouseExit events; press handling comes from its PressWidget
 * base. Each setter stores its value and pushes it into the label at once. Label() recovers the
 * QLabel from the control's widget.
 */
#include "StaticText.h"

#include "ControlWidget.h"
#include "EventGuard.h"

#include <QEnterEvent>
#include <QLabel>

namespace fw {

class LabelWidget : public PressWidget<QLabel, StaticText> {
public:
    explicit LabelWidget(StaticText* owner) : PressWidget(owner) {}

protected:
    StaticText* Owner() const { return OwnerControl(); }

    // When the widget has no owning control, the event is dropped.
    void enterEvent(QEnterEvent*) override {
        RunGuarded([this] {
            if (StaticText* label = Owner()) label->OnMouseEnter();
        });
    }
    void leaveEvent(QEvent*) override {
        RunGuarded([this] {
            if (StaticText* label = Owner()) label->OnMouseExit();
        });
    }
};

namespace {

// The cast holds because the constructor always passes a LabelWidget, which is a QLabel.
QLabel* Label(const StaticText& text) { return static_cast<QLabel*>(text.Widget()); }

Qt::Alignment Alignment(std::int32_t align) {
    // 1 centres and 2 aligns right; any other value, such as 0 or 5, aligns left. Vertical
    // alignment is always top, so short text in a tall label sits at its top edge.
    const Qt::Alignment horizontal = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

}  // namespace

StaticText::StaticText() : TextControl(new LabelWidget(this)) {
    DeclareEvent<bool(std::int32_t, std::int32_t)>("MouseDown");
    DeclareEvent<void(std::int32_t, std::int32_t)>("MouseDrag");
    DeclareEvent<void(std::int32_t, std::int32_t)>("MouseUp");
    DeclareEvent<void()>("MouseEnter");
    DeclareEvent<void()>("MouseExit");
    // With plain text, a string such as "<b>x</b>" shows as written instead of being read as
    // markup.
    Label(*this)->setTextFormat(Qt::PlainText);
    // The default alignment is applied here, so even an untouched label is top-aligned.
    Label(*this)->setAlignment(Alignment(mTextAlign));
}

void StaticText::SetText(const std::string& text) {
    mText = text;
    ApplyText();
}

void StaticText::SetTextAlign(std::int32_t align) {
    mTextAlign = align;
    Label(*this)->setAlignment(Alignment(align));
}

void StaticText::SetMultiline(bool v) {
    mMultiline = v;
    Label(*this)->setWordWrap(v);
}

void StaticText::ApplyText() {
    // Carriage returns become line breaks, so "A\rB" shows on two lines.
    Label(*this)->setText(WithLineFeeds(mText));
}

const PropertySetters& StaticText::Setters() const {
    static const PropertySetters setters = [] {
        PropertySetters s(&TextControlSetters());
        s.Add("Text", &StaticText::SetText)
            .Add("TextAlign", &StaticText::SetTextAlign)
            .Add("Multiline", &StaticText::SetMultiline);
        return s;
    }();
    return setters;
}

}  // namespace fw
