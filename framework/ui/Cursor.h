#pragma once

namespace fw {

// The system's mouse cursors that controls can show.
enum class MouseCursor { Arrow, HandOpen, HandClosed, IBeam };

// System.Cursors: the names the program uses.
namespace Cursors {
inline constexpr MouseCursor Arrow = MouseCursor::Arrow;
inline constexpr MouseCursor HandOpen = MouseCursor::HandOpen;
inline constexpr MouseCursor HandClosed = MouseCursor::HandClosed;
inline constexpr MouseCursor IBeam = MouseCursor::IBeam;
}  // namespace Cursors

}  // namespace fw
