#include "app/windows/PageGrid.h"

#include "framework/base/Numbers.h"

#include <algorithm>

namespace strobelle::page_grid {

using fw::Add32;
using fw::Mul32;
using fw::Sub32;

double TimeStep(std::int32_t startMovie, std::int32_t endMovie, std::int32_t frameCount) {
    const std::int32_t gaps = Sub32(frameCount, 1);
    // One frame would divide by zero and put it at no time at all (0 x infinity).
    if (gaps == 0) return 0.0;
    return static_cast<double>(Sub32(endMovie, startMovie)) / static_cast<double>(gaps);
}

double FrameTime(std::int32_t startMovie, double timeStep, std::int32_t i) {
    return static_cast<double>(startMovie) + i * timeStep;
}

std::int32_t BindingMargin(std::int32_t frameWidth) {
    return fw::ToInt32(static_cast<double>(Mul32(frameWidth, 33)) / 100.0);
}

std::int32_t LineOffset(std::int32_t frameWidth, std::int32_t bindingMargin, bool redLine) {
    return redLine ? Add32(frameWidth, bindingMargin) : 0;
}

std::int32_t CellWidth(std::int32_t frameWidth, std::int32_t bindingMargin, std::int32_t frameCount, bool redLine) {
    const std::int32_t width = Add32(frameWidth, bindingMargin);
    return redLine ? Add32(width, Mul32(Sub32(frameCount, 1), 2)) : width;
}

std::int32_t CellHeight(std::int32_t frameHeight, bool timeStamp) {
    return timeStamp ? Add32(frameHeight, kTimeStampStrip) : frameHeight;
}

std::int32_t Columns(std::int32_t cellWidth) {
    return fw::ToInt32(fw::Floor(kA4Width / static_cast<double>(cellWidth)));
}

std::int32_t Rows(std::int32_t cellHeight) {
    return fw::ToInt32(fw::Floor(kA4Height / static_cast<double>(cellHeight)));
}

bool Grid::HasCells() const noexcept {
    return cellWidth >= 1 && cellHeight >= 1 && columns >= 1 && rows >= 1;
}

std::int32_t Grid::FrameIndex(std::int32_t p, std::int32_t r, std::int32_t c) const noexcept {
    return Add32(Add32(Mul32(Mul32(Sub32(p, 1), columns), rows), Mul32(Sub32(r, 1), columns)), Sub32(c, 1));
}

std::int32_t Grid::CellLeft(std::int32_t c) const noexcept { return Mul32(Sub32(c, 1), cellWidth); }

std::int32_t Grid::CellTop(std::int32_t r) const noexcept { return Mul32(Sub32(r, 1), cellHeight); }

std::int32_t Grid::CellBottom(std::int32_t r) const noexcept { return Mul32(r, cellHeight); }

std::int32_t Grid::RedLineX(std::int32_t x0, std::int32_t i) const noexcept {
    return Add32(Add32(x0, lineOffset), Mul32(Sub32(i, 1), 2));
}

bool CellFits(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp) {
    const std::int32_t cellWidth = CellWidth(frame.width, BindingMargin(frame.width), frameCount, redLine);
    const std::int32_t cellHeight = CellHeight(frame.height, timeStamp);
    return cellWidth >= 1 && cellHeight >= 1 && Columns(cellWidth) >= 1 && Rows(cellHeight) >= 1;
}

namespace {

// The height that keeps the frame's aspect at that width, to the nearest pixel and at least one.
std::int32_t HeightAt(std::int32_t width, FrameSize frame) {
    const std::int64_t twice = 2 * std::int64_t{width} * frame.height;
    const std::int64_t height = (twice + frame.width) / (2 * std::int64_t{frame.width});
    return static_cast<std::int32_t>(std::max<std::int64_t>(height, 1));
}

// The widest frame of that aspect, narrower than the frame itself, whose cell fits the page;
// 0 when none does. A wider frame makes a cell no narrower and no lower, so the widths that fit
// are all those below the first that does not: search for the last of them.
std::int32_t LargestFittingWidth(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp) {
    std::int32_t low = 0;            // taken to fit
    std::int32_t high = frame.width;  // does not fit
    while (high - low > 1) {
        const std::int32_t middle = low + (high - low) / 2;
        const bool fits = CellFits(frameCount, FrameSize{middle, HeightAt(middle, frame)}, redLine, timeStamp);
        (fits ? low : high) = middle;
    }
    return low;
}

}  // namespace

std::int32_t MinScaledCellHeight(std::int32_t digitHeight) { return Add32(kNumberRise, digitHeight); }

std::optional<FrameSize> FittedFrameSize(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp,
                                         std::int32_t minCellHeight) {
    if (frame.width < 1 || frame.height < 1 || CellFits(frameCount, frame, redLine, timeStamp)) return frame;
    const std::int32_t width = LargestFittingWidth(frameCount, frame, redLine, timeStamp);
    const FrameSize fitted{width, HeightAt(width, frame)};
    if (width < kMinScaledWidth || CellHeight(fitted.height, timeStamp) < minCellHeight) return std::nullopt;
    return fitted;
}

Misfit WhyNoFrameFits(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp) {
    return LargestFittingWidth(frameCount, frame, redLine, timeStamp) < kMinScaledWidth ? Misfit::kTooNarrow
                                                                                       : Misfit::kTooLow;
}

Grid MakeGrid(std::int32_t frameCount, std::int32_t frameWidth, std::int32_t frameHeight, bool redLine,
              bool timeStamp) {
    Grid grid;
    grid.frameWidth = frameWidth;
    grid.frameHeight = frameHeight;
    grid.frameCount = frameCount;
    grid.bindingMargin = BindingMargin(frameWidth);
    grid.lineOffset = LineOffset(frameWidth, grid.bindingMargin, redLine);
    grid.cellWidth = CellWidth(frameWidth, grid.bindingMargin, frameCount, redLine);
    grid.cellHeight = CellHeight(frameHeight, timeStamp);
    grid.columns = Columns(grid.cellWidth);
    grid.rows = Rows(grid.cellHeight);
    grid.cellsPerPage = Mul32(grid.columns, grid.rows);
    // A frame of no width or height has nothing to show, even where a red line widens its cell.
    if (frameWidth < 1 || frameHeight < 1 || !grid.HasCells()) return grid;
    grid.pageCount = fw::ToInt32(fw::Ceil(static_cast<double>(frameCount) / static_cast<double>(grid.cellsPerPage)));
    return grid;
}

std::vector<double> FrameTimes(const Grid& grid, std::int32_t startMovie, double timeStep) {
    std::vector<double> times;
    // Every frame has a cell once there is a page at all: the page count is rounded up.
    if (grid.pageCount <= 0) return times;
    times.reserve(static_cast<std::size_t>(std::max(grid.frameCount, 0)));
    for (std::int32_t i = 0; i < grid.frameCount; ++i) times.push_back(FrameTime(startMovie, timeStep, i));
    return times;
}

}  // namespace strobelle::page_grid
