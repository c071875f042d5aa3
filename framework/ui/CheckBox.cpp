/*
 * Maps the framework's check box onto a QCheckBox: the widget subclass keeps a link back to its
 * control and forwards each click to OnAction inside the event guard, while the accessors
 * translate between Qt's check states and the integer State, where 0 is unchecked, 1 checked and 2
 * mixed.
 */
#include "CheckBox.h"

#include "ControlWidget.h"

#include <QCheckBox>

namespace fw {

class CheckBoxWidget : public QCheckBox, public ControlLink {
public:
    explicit CheckBoxWidget(CheckBox* owner) : ControlLink(owner) {
        ConnectToControl<CheckBox>(this, &QCheckBox::clicked, [](CheckBox& box) { box.OnAction(); });
    }
};

namespace {

QCheckBox* Box(const CheckBox& box) { return static_cast<QCheckBox*>(box.Widget()); }

}  // namespace

CheckBox::CheckBox() : TextControl(new CheckBoxWidget(this)) { DeclareEvent<void()>("Action"); }

bool CheckBox::Value() const { return Box(*this)->checkState() == Qt::Checked; }

void CheckBox::SetValue(bool v) { SetState(v ? 1 : 0); }

// Any Qt state other than checked or partially checked falls through to 0.
std::int32_t CheckBox::State() const {
    switch (Box(*this)->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        case Qt::Unchecked: break;
    }
    return 0;
}

void CheckBox::SetState(std::int32_t state) {
    QCheckBox* box = Box(*this);
    // Only state 2 switches tristate on, and nothing here switches it off again; any value other
    // than 1 or 2, such as 5, sets unchecked.
    if (state == 2) box->setTristate(true);
    box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

std::string CheckBox::Caption() const { return Box(*this)->text().toStdString(); }

void CheckBox::SetCaption(const std::string& caption) { Box(*this)->setText(QString::fromStdString(caption)); }

const PropertySetters& CheckBox::Setters() const {
    // Built once on first use and chained to the text control's setters, so those names stay
    // settable too.
    static const PropertySetters setters = [] {
        PropertySetters s(&TextControlSetters());
        s.Add("Caption", &CheckBox::SetCaption).Add("State", &CheckBox::SetState).Add("Value", &CheckBox::SetValue);
        return s;
    }();
    return setters;
}

}  // namespace fw
