/*
 * Runs the press protocol: only a left-button press while not tracking calls down, and only its
 * true answer starts tracking. Moves go to drag while tracking, and a left release ends tracking
 * before calling up. Every handler runs inside the guard, so a down handler that throws counts as
 * false.
 */
#include "ControlWidget.h"

#include "EventGuard.h"

namespace fw {

namespace {

std::int32_t X(const QMouseEvent* event) { return static_cast<std::int32_t>(event->position().x()); }
std::int32_t Y(const QMouseEvent* event) { return static_cast<std::int32_t>(event->position().y()); }

}  // namespace

void MouseProtocol::Press(QMouseEvent* event, const Down& down) {
    if (event->button() != Qt::LeftButton || mTracking) return;
    const std::int32_t x = X(event);
    const std::int32_t y = Y(event);
    mTracking = RunGuarded([&] { return down(x, y); });
}

void MouseProtocol::Move(QMouseEvent* event, const Step& drag) {
    // Any move while tracking is forwarded, whichever buttons it reports.
    if (!mTracking) return;
    const std::int32_t x = X(event);
    const std::int32_t y = Y(event);
    RunGuarded([&] { drag(x, y); });
}

void MouseProtocol::Release(QMouseEvent* event, const Step& up) {
    if (!mTracking || event->button() != Qt::LeftButton) return;
    mTracking = false;
    const std::int32_t x = X(event);
    const std::int32_t y = Y(event);
    RunGuarded([&] { up(x, y); });
}

}  // namespace fw
