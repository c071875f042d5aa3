#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace strobelle {

// The geometry of the flip-book pages: frames of W x H pixels laid out in a grid of equal cells
// from the top-left corner of an A4 portrait page at 300 dots per inch. Pure arithmetic in the
// program's 32-bit integer rules (products and sums wrap, reals become integers by fw::ToInt32).
namespace page_grid {

// The page picture, in pixels.
inline constexpr std::int32_t kPageWidth = 2480;
inline constexpr std::int32_t kPageHeight = 3507;
// 210 mm and 297 mm at 300 dots per inch: the grid is measured against these, not the picture.
inline constexpr double kA4Width = 2480.314960629921;
inline constexpr double kA4Height = 3507.874015748031;
inline constexpr std::int32_t kResolution = 300;
inline constexpr double kTextSize = 30;
// Height of the strip under the frame that holds the time stamp.
inline constexpr std::int32_t kTimeStampStrip = 50;
// A frame's number is written 30 pixels right of its cell's left edge, its baseline this far
// above the cell's bottom edge.
inline constexpr std::int32_t kNumberLeft = 30;
inline constexpr std::int32_t kNumberRise = 50;

// Seconds between two frames taken evenly over [start, end], the first at start and the last at
// end. A single frame has no step: it is taken at start.
double TimeStep(std::int32_t startMovie, std::int32_t endMovie, std::int32_t frameCount);
// When frame index i is taken: the start plus i time steps, in seconds.
double FrameTime(std::int32_t startMovie, double timeStep, std::int32_t i);

// The blank strip left of each frame, a third of its width: int(W x 33 / 100.0).
std::int32_t BindingMargin(std::int32_t frameWidth);
// Where the red line of frame index 0 would lie from the cell's left edge (0 without the line).
std::int32_t LineOffset(std::int32_t frameWidth, std::int32_t bindingMargin, bool redLine);
// With the red line a cell grows by two pixels per frame after the first, so that every frame's
// line has a column of its own.
std::int32_t CellWidth(std::int32_t frameWidth, std::int32_t bindingMargin, std::int32_t frameCount, bool redLine);
std::int32_t CellHeight(std::int32_t frameHeight, bool timeStamp);
// Whole cells across and down the A4 page.
std::int32_t Columns(std::int32_t cellWidth);
std::int32_t Rows(std::int32_t cellHeight);

// The size a frame is drawn at on the page.
struct FrameSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const FrameSize&) const = default;
};

// Frames are scaled down to fit, but never below this width: the red line's steps leave no room
// for a frame that can still be seen.
inline constexpr std::int32_t kMinScaledWidth = 32;

// Whether one cell of frames of that size fits the page: at least one whole column and row.
bool CellFits(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp);

// The lowest cell a scaled frame may leave: its number, whose digits rise digitHeight pixels
// above their baseline, then stays inside the cell.
std::int32_t MinScaledCellHeight(std::int32_t digitHeight);

// The size a movie's frames are drawn at. Frames whose cell fits the page keep their own size.
// Larger ones are scaled to the largest width W' whose cell fits, the height following the
// frame's aspect, rounded to the nearest pixel. Nothing when that frame would be narrower than
// kMinScaledWidth or its cell lower than minCellHeight. A frame of no width or height is left as
// it is: it has nothing to lay out.
std::optional<FrameSize> FittedFrameSize(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp,
                                         std::int32_t minCellHeight);

// Why FittedFrameSize found no size for a frame: the largest frame whose cell fits would be
// narrower than kMinScaledWidth, or else its cell would be too low for its number.
enum class Misfit { kTooNarrow, kTooLow };
Misfit WhyNoFrameFits(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp);

// One export's grid, in the order its quantities are worked out.
struct Grid {
    std::int32_t frameWidth = 0;  // the size frames are drawn at
    std::int32_t frameHeight = 0;
    std::int32_t frameCount = 0;  // N
    std::int32_t bindingMargin = 0;
    std::int32_t lineOffset = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t cellsPerPage = 0;
    // 0 when no page can hold a whole cell (a cell larger than the page, or a frame of no size):
    // there is nothing to lay out then, rather than endless empty pages.
    std::int32_t pageCount = 0;

    // A grid with at least one whole cell of at least one pixel on a page.
    bool HasCells() const noexcept;
    // The frame index of the cell in page p, row r, column c (all from 1), counted over the
    // whole flip book; the cell receives a frame when it is below frameCount.
    std::int32_t FrameIndex(std::int32_t p, std::int32_t r, std::int32_t c) const noexcept;
    // The cell's left edge, top edge and the top of the cell below it, on its page.
    std::int32_t CellLeft(std::int32_t c) const noexcept;
    std::int32_t CellTop(std::int32_t r) const noexcept;
    std::int32_t CellBottom(std::int32_t r) const noexcept;
    // The column of frame index i's red line in a cell whose left edge is x0.
    std::int32_t RedLineX(std::int32_t x0, std::int32_t i) const noexcept;
};

Grid MakeGrid(std::int32_t frameCount, std::int32_t frameWidth, std::int32_t frameHeight, bool redLine,
              bool timeStamp);

// The times of the frames that the grid's pages receive, in the order they are drawn.
std::vector<double> FrameTimes(const Grid& grid, std::int32_t startMovie, double timeStep);

}  // namespace page_grid

}  // namespace strobelle
