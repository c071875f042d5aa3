#pragma once

#include <QMouseEvent>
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

}  // namespace fw
