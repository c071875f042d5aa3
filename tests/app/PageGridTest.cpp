#include "app/windows/PageGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace grid = strobelle::page_grid;
using std::int32_t;

struct GridCase {
    std::string name;
    int32_t frames, width, height;
    bool redLine, timeStamp;
    // Expected.
    int32_t margin, lineOffset, cellWidth, cellHeight, columns, rows, cellsPerPage, pages;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class PageGridSizes : public ::testing::TestWithParam<GridCase> {};

TEST_P(PageGridSizes, cellsColumnsRowsAndPages) {
    const GridCase& c = GetParam();
    const grid::Grid g = grid::MakeGrid(c.frames, c.width, c.height, c.redLine, c.timeStamp);
    EXPECT_EQ(g.frameCount, c.frames);
    EXPECT_EQ(g.bindingMargin, c.margin);
    EXPECT_EQ(g.lineOffset, c.lineOffset);
    EXPECT_EQ(g.cellWidth, c.cellWidth);
    EXPECT_EQ(g.cellHeight, c.cellHeight);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.rows, c.rows);
    if (g.HasCells()) {
        EXPECT_EQ(g.cellsPerPage, c.cellsPerPage);
    }
    EXPECT_EQ(g.pageCount, c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    , PageGridSizes,
    ::testing::Values(
        // 320 x 240, 300 frames, with each choice of options.
        GridCase{"Movie320NoOptions", 300, 320, 240, false, false, 105, 0, 425, 240, 5, 14, 70, 5},
        GridCase{"Movie320TimeStamp", 300, 320, 240, false, true, 105, 0, 425, 290, 5, 12, 60, 5},
        GridCase{"Movie320RedLine", 300, 320, 240, true, false, 105, 425, 1023, 240, 2, 14, 28, 11},
        GridCase{"Movie320Both", 300, 320, 240, true, true, 105, 425, 1023, 290, 2, 12, 24, 13},
        // 640 x 480, 100 frames: the last page partly filled.
        GridCase{"Movie640TimeStamp", 100, 640, 480, false, true, 211, 0, 851, 530, 2, 6, 12, 9},
        GridCase{"Movie640NoOptions", 100, 640, 480, false, false, 211, 0, 851, 480, 2, 7, 14, 8},
        // No frames: a grid, but no page.
        GridCase{"NoFrames", 0, 320, 240, false, false, 105, 0, 425, 240, 5, 14, 70, 0},
        GridCase{"NoFramesRedLine", 0, 320, 240, true, false, 105, 425, 423, 240, 5, 14, 70, 0},
        GridCase{"OneFrame", 1, 320, 240, true, true, 105, 425, 425, 290, 5, 12, 60, 1},
        // Exactly full pages, and one frame more.
        GridCase{"SeventyFrames", 70, 320, 240, false, false, 105, 0, 425, 240, 5, 14, 70, 1},
        GridCase{"SeventyOneFrames", 71, 320, 240, false, false, 105, 0, 425, 240, 5, 14, 70, 2},
        // The widest cell that fits once across (2480 < 2480.31...) and the first that does not.
        GridCase{"Width1865FitsOnce", 10, 1865, 100, false, false, 615, 0, 2480, 100, 1, 35, 35, 1},
        GridCase{"Width1866TooWide", 10, 1866, 100, false, false, 615, 0, 2481, 100, 0, 35, 0, 0},
        // The red line widens the cell by two pixels per frame: 1028 frames fit, 1029 do not.
        GridCase{"RedLine1028Frames", 1028, 320, 240, true, false, 105, 425, 2479, 240, 1, 14, 14, 74},
        GridCase{"RedLine1029Frames", 1029, 320, 240, true, false, 105, 425, 2481, 240, 0, 14, 0, 0},
        // The tallest cell that fits once down the page (3507 < 3507.87...) and the first that
        // does not, also through the time-stamp strip.
        GridCase{"Height3507FitsOnce", 3, 100, 3507, false, false, 33, 0, 133, 3507, 18, 1, 18, 1},
        GridCase{"Height3508TooTall", 3, 100, 3508, false, false, 33, 0, 133, 3508, 18, 0, 0, 0},
        GridCase{"TimeStampMakesItTooTall", 3, 100, 3458, false, true, 33, 0, 133, 3508, 18, 0, 0, 0},
        // A movie without a picture size lays out nothing, even where the red line gives its
        // cells a width.
        GridCase{"NoWidth", 10, 0, 240, false, false, 0, 0, 0, 240, 2147483647, 14, 0, 0},
        GridCase{"NoWidthRedLine", 10, 0, 240, true, false, 0, 0, 18, 240, 137, 14, 1918, 0},
        GridCase{"NoHeight", 10, 320, 0, false, false, 105, 0, 425, 0, 5, 2147483647, 0, 0},
        GridCase{"NoHeightTimeStamp", 10, 320, 0, false, true, 105, 0, 425, 50, 5, 70, 350, 0},
        // The margin drops the fraction: 33 x 3 / 100 = 0.99.
        GridCase{"TinyFrame", 5, 3, 2, false, false, 0, 0, 3, 2, 826, 1753, 1447978, 1}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// The lowest cell for a scaled frame when the number's digits rise 22 pixels, as DejaVu Sans's
// do at the page's text size: 50 + 22.
constexpr int32_t kNumberRoom = 72;

struct FitCase {
    std::string name;
    int32_t frames, width, height;
    bool redLine, timeStamp;
    std::optional<grid::FrameSize> expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FramesFitThePage : public ::testing::TestWithParam<FitCase> {};

TEST_P(FramesFitThePage, atTheLargestSizeWhoseCellFits) {
    const FitCase& c = GetParam();
    const std::optional<grid::FrameSize> fitted =
        grid::FittedFrameSize(c.frames, {c.width, c.height}, c.redLine, c.timeStamp, kNumberRoom);
    ASSERT_EQ(fitted.has_value(), c.expected.has_value());
    if (!fitted) return;
    EXPECT_EQ(fitted->width, c.expected->width);
    EXPECT_EQ(fitted->height, c.expected->height);
    // One whole cell on the page, at least, and none at one pixel wider with the same aspect.
    const grid::Grid g = grid::MakeGrid(c.frames, fitted->width, fitted->height, c.redLine, c.timeStamp);
    EXPECT_TRUE(g.HasCells());
    EXPECT_LE(g.cellWidth, grid::kPageWidth);
    EXPECT_LE(g.cellHeight, grid::kPageHeight);
    EXPECT_EQ(g.frameWidth, fitted->width);
    EXPECT_EQ(g.frameHeight, fitted->height);
    if (*fitted != grid::FrameSize{c.width, c.height}) {
        EXPECT_GE(g.cellHeight, kNumberRoom) << "a scaled frame's number stays in its cell";
        const int32_t wider = fitted->width + 1;
        const int32_t widerHeight = static_cast<int32_t>(std::lround(static_cast<double>(wider) * c.height / c.width));
        EXPECT_FALSE(grid::CellFits(c.frames, {wider, widerHeight}, c.redLine, c.timeStamp));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , FramesFitThePage,
    ::testing::Values(
        // Cells that fit keep the movie's own size.
        FitCase{"Movie320", 300, 320, 240, true, true, grid::FrameSize{320, 240}},
        FitCase{"Portrait1080x1920", 300, 1080, 1920, false, false, grid::FrameSize{1080, 1920}},
        FitCase{"Width1865", 10, 1865, 100, false, false, grid::FrameSize{1865, 100}},
        // Too wide: 1865 + int(615.45) = 2480, while 1866 + 615 = 2481.
        FitCase{"Width1866", 10, 1866, 100, false, false, grid::FrameSize{1865, 100}},
        FitCase{"Hd1920x1080", 300, 1920, 1080, false, false, grid::FrameSize{1865, 1049}},
        FitCase{"Uhd3840x2160", 300, 3840, 2160, false, true, grid::FrameSize{1865, 1049}},
        // The red line's steps take the room: 2098 pixels for 1050 frames leave 382.
        FitCase{"RedLine1050Frames", 1050, 320, 240, true, false, grid::FrameSize{287, 215}},
        FitCase{"RedLine1029Frames", 1029, 320, 240, true, false, grid::FrameSize{319, 239}},
        // The lowest cell a scaled frame may have holds its number: 96 x 72 for 1177 frames,
        // while 1178 would leave 95 x 71. The time-stamp strip counts towards the cell's height.
        FitCase{"RedLine1177FramesLeaveTheLowestCell", 1177, 320, 240, true, false, grid::FrameSize{96, 72}},
        FitCase{"RedLine1178FramesLeaveNone", 1178, 320, 240, true, false, std::nullopt},
        FitCase{"RedLine1220FramesLeaveNone", 1220, 320, 240, true, false, std::nullopt},
        FitCase{"RedLine1220FramesWithTheTimeStampStrip", 1220, 320, 240, true, true, grid::FrameSize{32, 24}},
        FitCase{"RedLine1221FramesLeaveNone", 1221, 320, 240, true, true, std::nullopt},
        // Too tall: the height binds, with the time-stamp strip under it.
        FitCase{"Tall1000x4000", 10, 1000, 4000, false, false, grid::FrameSize{876, 3504}},
        FitCase{"Tall1000x4000TimeStamp", 10, 1000, 4000, false, true, grid::FrameSize{864, 3456}},
        FitCase{"TooNarrowForItsHeight", 10, 40, 8192, false, false, std::nullopt},
        FitCase{"NarrowerThanTheSmallestFrame", 10, 20, 5000, false, false, std::nullopt},
        // Very flat frames: 1865 wide, the cell is just high enough at 72, too low at 71.
        FitCase{"Banner3840x148", 10, 3840, 148, false, false, grid::FrameSize{1865, 72}},
        FitCase{"Banner3840x146", 10, 3840, 146, false, false, std::nullopt},
        FitCase{"Flat", 10, 16000, 2, false, false, std::nullopt},
        // A movie that fits as it is keeps its size, however low its cells.
        FitCase{"LowButUnscaled", 300, 320, 20, true, false, grid::FrameSize{320, 20}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(PageGrid, whyNoFrameFitsTellsTooNarrowFromTooLow) {
    const struct {
        const char* name;
        int32_t frames, width, height;
        bool redLine;
        grid::Misfit why;
    } cases[] = {
        // 1178 frames leave 95 x 71; 1221 leave 40 pixels for frame and margin, a frame of 30.
        {"RedLine1178Frames", 1178, 320, 240, true, grid::Misfit::kTooLow},
        {"RedLine1221Frames", 1221, 320, 240, true, grid::Misfit::kTooNarrow},
        {"RedLine1300Frames", 1300, 320, 240, true, grid::Misfit::kTooNarrow},
        {"TooNarrowForItsHeight", 10, 40, 8192, false, grid::Misfit::kTooNarrow},
        {"Banner3840x146", 10, 3840, 146, false, grid::Misfit::kTooLow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(grid::FittedFrameSize(c.frames, {c.width, c.height}, c.redLine, false, kNumberRoom));
        EXPECT_EQ(grid::WhyNoFrameFits(c.frames, {c.width, c.height}, c.redLine, false), c.why);
    }
    EXPECT_EQ(grid::MinScaledCellHeight(22), kNumberRoom);
}

TEST(PageGrid, aFrameOfNoSizeIsNotScaled) {
    EXPECT_EQ(grid::FittedFrameSize(10, {0, 240}, true, false, kNumberRoom), (grid::FrameSize{0, 240}));
    EXPECT_EQ(grid::FittedFrameSize(10, {320, 0}, false, true, kNumberRoom), (grid::FrameSize{320, 0}));
}

TEST(PageGrid, marginTakesTheProductInThirtyTwoBits) {
    EXPECT_EQ(grid::BindingMargin(65075262), 21474836);  // 2147483646 / 100
    // 65075263 x 33 wraps round to -2147483617 before it becomes a real number.
    EXPECT_EQ(grid::BindingMargin(65075263), -21474836);
}

TEST(PageGrid, framesAreSpreadFromTheStartToTheEndOfTheStretch) {
    struct Case {
        int32_t start, end, frames;
        double step;
    };
    for (const Case& c : {Case{10, 70, 300, 60.0 / 299.0}, Case{0, 1, 2, 1.0}, Case{5, 5, 3, 0.0},
                          Case{3, 9, 7, 1.0}}) {
        EXPECT_DOUBLE_EQ(grid::TimeStep(c.start, c.end, c.frames), c.step) << c.start << ' ' << c.end << ' ' << c.frames;
    }
    // A single frame has no step at all: it is taken at the start, not at "0 x infinity".
    EXPECT_EQ(grid::TimeStep(10, 70, 1), 0.0);
    EXPECT_EQ(grid::TimeStep(10, 10, 1), 0.0);
}

TEST(PageGrid, frameTimesListEveryFrameThePagesReceiveInDrawingOrder) {
    const double step = grid::TimeStep(10, 70, 300);
    const std::vector<double> times = grid::FrameTimes(grid::MakeGrid(300, 320, 240, false, false), 10, step);
    ASSERT_EQ(times.size(), 300u);
    EXPECT_EQ(times[0], 10.0);
    EXPECT_NEAR(times[1], 10.201, 0.001);
    EXPECT_EQ(times[299], 70.0);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    for (std::int32_t i : {0, 7, 299}) EXPECT_EQ(times[static_cast<std::size_t>(i)], grid::FrameTime(10, step, i));
    // No whole cell on a page (a cell wider than the page), no frames at all.
    EXPECT_TRUE(grid::FrameTimes(grid::MakeGrid(1029, 320, 240, true, false), 0, 0.1).empty());
    EXPECT_TRUE(grid::FrameTimes(grid::MakeGrid(0, 320, 240, false, false), 0, 0.1).empty());
}

TEST(PageGrid, cellsAreNumberedPageByPageRowByRow) {
    const grid::Grid g = grid::MakeGrid(300, 320, 240, false, false);  // 5 x 14 cells
    struct Case {
        int32_t p, r, c, index;
    };
    for (const Case& k : {Case{1, 1, 1, 0}, Case{1, 1, 5, 4}, Case{1, 2, 1, 5}, Case{1, 2, 3, 7}, Case{1, 14, 5, 69},
                          Case{2, 1, 1, 70}, Case{5, 4, 5, 299}, Case{5, 5, 1, 300}}) {
        EXPECT_EQ(g.FrameIndex(k.p, k.r, k.c), k.index) << k.p << ' ' << k.r << ' ' << k.c;
    }
    // The 640 x 480 movie with time stamps: page 9 holds frames 97 to 100 in its first two rows.
    const grid::Grid last = grid::MakeGrid(100, 640, 480, false, true);
    EXPECT_EQ(last.FrameIndex(9, 1, 1), 96);
    EXPECT_EQ(last.FrameIndex(9, 2, 2), 99);
    EXPECT_EQ(last.FrameIndex(9, 3, 1), 100) << "the first blank cell";
}

TEST(PageGrid, cellEdgesAndRedLines) {
    // Page 1, row 2, column 3 of the 320 x 240 movie: frame index 7.
    const grid::Grid plain = grid::MakeGrid(300, 320, 240, false, false);
    EXPECT_EQ(plain.CellLeft(3), 850);
    EXPECT_EQ(plain.CellTop(2), 240);
    EXPECT_EQ(plain.CellBottom(2), 480);
    const grid::Grid stamped = grid::MakeGrid(300, 320, 240, false, true);
    EXPECT_EQ(stamped.CellTop(2), 290);
    EXPECT_EQ(stamped.CellBottom(2), 580);

    const grid::Grid lined = grid::MakeGrid(300, 320, 240, true, false);
    EXPECT_EQ(lined.CellLeft(2), 1023);
    EXPECT_EQ(lined.RedLineX(lined.CellLeft(1), 0), 423) << "under the frame's next-to-last column";
    EXPECT_EQ(lined.RedLineX(lined.CellLeft(2), 1), 1448);
    EXPECT_EQ(lined.RedLineX(lined.CellLeft(1), 2), 427);
    EXPECT_EQ(lined.RedLineX(lined.CellLeft(1), 299), lined.cellWidth - 2) << "the last frame's line";
}

}  // namespace
