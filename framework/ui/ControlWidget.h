#pragma once

#include "EventGuard.h"

#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace fw {

class Control;

// The link from a control's Qt widget back to its control. The control cuts it when it goes, so
// a widget that outlives its control (its deletion is deferred) reaches nothing.
class ControlLink {
public:
    virtual ~ControlLink() = default;
    Control* LinkedControl() const noexcept { return mControl; }
    void CutLink() noexcept { mControl = nullptr; }

protected:
    explicit ControlLink(Control* control) : mControl(control) {}

private:
    Control* mControl;
};

// The press protocol of canvases and labels: a mouse-down that answers true is followed by a
// drag at each move while the button is held and one mouse-up; one that answers false by neither.
class MouseProtocol {
public:
    using Down = std::function<bool(std::int32_t, std::int32_t)>;
    using Step = std::function<void(std::int32_t, std::int32_t)>;

    void Press(QMouseEvent* event, const Down& down);
    void Move(QMouseEvent* event, const Step& drag);
    void Release(QMouseEvent* event, const Step& up);
    bool Tracking() const noexcept { return mTracking; }

private:
    bool mTracking = false;
};

// A widget of a control with the press protocol: Owner's OnMouseDown, OnMouseDrag and OnMouseUp
// (Owner befriends this template).
template <class QtBase, class Owner>
class PressWidget : public QtBase, public ControlLink {
public:
    explicit PressWidget(Owner* owner) : ControlLink(owner) {}

protected:
    Owner* OwnerControl() const { return static_cast<Owner*>(LinkedControl()); }

    void mousePressEvent(QMouseEvent* event) override {
        mMouse.Press(event, [this](std::int32_t x, std::int32_t y) {
            Owner* owner = OwnerControl();
            return owner != nullptr && owner->OnMouseDown(x, y);
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        mMouse.Move(event, [this](std::int32_t x, std::int32_t y) {
            if (Owner* owner = OwnerControl()) owner->OnMouseDrag(x, y);
        });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        mMouse.Release(event, [this](std::int32_t x, std::int32_t y) {
            if (Owner* owner = OwnerControl()) owner->OnMouseUp(x, y);
        });
    }

private:
    MouseProtocol mMouse;
};

// Connects a widget's signal to a call on its control, inside the event guard, for as long as
// the control lives.
template <class Owner, class Widget, class Signal, class Call>
void ConnectToControl(Widget* widget, Signal signal, Call call) {
    QObject::connect(widget, signal, widget, [widget, call] {
        RunGuarded([&] {
            if (auto* owner = static_cast<Owner*>(widget->LinkedControl())) call(*owner);
        });
    });
}

}  // namespace fw
