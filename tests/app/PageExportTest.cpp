// The page export end to end: a real movie, scripted dialogs and launches, pages read back from
// their JPEG files.
#include "app/windows/PageExportMessages.h"
#include "app/windows/Window1.h"
#include "app/windows/WindowProgress.h"

#include "AppTestSupport.h"
#include "DecodedPage.h"
#include "tests/files/TempFolder.h"
#include "tests/media/MovieFixtures.h"
#include "tests/support/FileSizeLimit.h"

#include "framework/base/Numbers.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontLookup.h"
#include "framework/system/ScriptedSystemServices.h"

#include <QApplication>
#include <QEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using strobelle::test::IsBlack;
using strobelle::test::IsRed;
using strobelle::test::IsWhite;
using strobelle::test::ReadJpegPage;
using strobelle::test::TextMismatch;
using Main = class strobelle::Window1;
using Progress = class strobelle::WindowProgress;

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;

// 80 frames of 320 x 240, one every two seconds: frame k starts at 2k seconds and shows k in
// its grey levels.
const fixtures::Movie& SlowMovie() {
    static const fixtures::Movie movie{.name = "Slow", .file = "slow.mov", .args = "-c:v mjpeg -q:v 2 -pix_fmt yuvj420p",
                                       .frames = 80, .rateNum = 1, .rateDen = 2, .width = kFrameWidth,
                                       .height = kFrameHeight, .size = "320x240", .remux = ""};
    return movie;
}

const std::string& SlowMoviePath() {
    static const std::string path = fixtures::MakeMovie(SlowMovie(), SlowMovie().file);
    return path;
}

// The progress window as the export left it at some moment of the run.
struct ProgressState {
    bool open = false;
    // Kept in front of the main window by the window system: transient for it.
    bool inFrontOfMain = false;
    std::string percent;
    std::string counter;
    std::int32_t maximum = 0;
    std::int32_t value = 0;
    std::int32_t x = 0;
    QImage bar;
};

ProgressState ReadProgress() {
    ProgressState state;
    const fw::Ref<Progress> window = fw::RefCast<Progress>(fw::_GetImplicitWindow(Progress::kClassName));
    if (!window) return state;
    state.open = window->IsOpen();
    const fw::Ref<fw::Window> main = fw::_GetImplicitWindow(Main::kClassName);
    state.inFrontOfMain = main && window->Widget()->windowHandle() != nullptr &&
                          window->Widget()->windowHandle()->transientParent() == main->Widget()->windowHandle();
    state.percent = window->StaticText1()->Text();
    state.counter = window->StaticText2()->Text();
    state.maximum = window->CanvasSliderProgressBar()->Maximum;
    state.value = window->CanvasSliderProgressBar()->ValeurCurseurM;
    state.x = window->CanvasSliderProgressBar()->xCurseurMilieu;
    state.bar = window->CanvasSliderProgressBar()->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return state;
}

// The two colours of the progress bar's fill: done (a yellow-green) and still to do (a red).
bool IsDone(QRgb c) { return qGreen(c) >= 150 && qRed(c) < qGreen(c) - 30 && qBlue(c) <= 60; }
bool IsToDo(QRgb c) { return qRed(c) >= 150 && qGreen(c) <= 60 && qBlue(c) <= 60; }

// Scripted services that also note, at every launch, whether the page is on disk and how far the
// progress window has come.
class RecordingServices : public fw::system::ScriptedSystemServices {
public:
    struct Launched {
        bool fileExisted;
        ProgressState progress;
    };
    std::vector<Launched> launched;

    bool Launch(const std::string& path, bool activate) override {
        launched.push_back({fs::exists(path), ReadProgress()});
        if (onLaunch) onLaunch(path);
        return ScriptedSystemServices::Launch(path, activate);
    }

    // Called when the export asks for its folder and after each page is opened: what the user
    // or the system does meanwhile.
    int foldersAsked = 0;
    std::function<void()> onChooseFolder;
    std::function<void(const std::string&)> onLaunch;
    std::optional<std::string> ChooseFolder() override {
        ++foldersAsked;
        if (onChooseFolder) onChooseFolder();
        return ScriptedSystemServices::ChooseFolder();
    }

    // Whether the progress window was open when each message showed, and whether the export's
    // movie was lent to a lookahead then.
    std::vector<bool> progressOpenAtMessage;
    std::vector<bool> movieLentAtMessage;
    void ShowMessage(const std::string& message) override {
        progressOpenAtMessage.push_back(ReadProgress().open);
        const fw::Ref<Main> main = fw::RefCast<Main>(fw::_GetImplicitWindow(Main::kClassName));
        movieLentAtMessage.push_back(main && main->FilmOriginal && main->FilmOriginal->IsLent());
        ScriptedSystemServices::ShowMessage(message);
    }
};

// Counts the progress window's appearances and disappearances on screen.
class ProgressWindowWatcher : public QObject {
public:
    int shown = 0;
    int hidden = 0;

    ProgressWindowWatcher() { qApp->installEventFilter(this); }
    ~ProgressWindowWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget != nullptr && widget->isWindow() && widget->windowTitle() == "What else ?") {
            if (event->type() == QEvent::Show) ++shown;
            if (event->type() == QEvent::Hide) ++hidden;
        }
        return false;
    }
};

class PageExport : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingServices>();
        services = owned.get();
        services->executablePath = STROBELLE_TEST_EXECUTABLE;
        previous = fw::system::InstallServices(std::move(owned));

        folder = temp.Path() / "Dance";
        fs::create_directory(folder);

        window = strobelle::Window1();
        window->FilmOriginal = fw::EditableMovie::Open(SlowMoviePath());
        ASSERT_FALSE(window->FilmOriginal.IsNil());
    }

    void TearDown() override {
        window->FilmOriginal.Reset();
        window.Reset();
        strobelle::test::CloseWindowOfClass(Progress::kClassName);
        strobelle::test::CloseWindowOfClass(Main::kClassName);
        fw::system::InstallServices(std::move(previous));
    }

    // The stretch, the frame count and the two options as the user set them.
    void Choose(std::int32_t start, std::int32_t end, std::int32_t frames, bool redLine, bool timeStamp) {
        window->StartMovie = start;
        window->EndMovie = end;
        window->StaticTextNbImages()->SetText(fw::Str(frames) + " frames");
        window->CheckBoxAfficherMargeDroite()->SetValue(redLine);
        window->CheckBoxAfficherTemps()->SetValue(timeStamp);
    }

    // Runs the export with the folder chooser answering the Dance folder.
    void ExportIntoDance() {
        services->folderAnswers.push_back(folder.string());
        window->EnregistrerPagesFlipBook();
    }

    std::vector<std::string> LaunchedPaths() const {
        std::vector<std::string> paths;
        for (const auto& launch : services->launches) paths.push_back(launch.path);
        return paths;
    }

    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Page(int k) const { return (folder / ("Dance" + std::to_string(k))).string(); }

    RecordingServices* services = nullptr;
    std::unique_ptr<fw::system::SystemServices> previous;
    fw::testing::TempFolder temp;
    fs::path folder;
    strobelle::Window1Ref window;
};

std::string Contents(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame index that the cell at (x0, y0) of a page shows, read from its grey levels.

int FrameIn(const fw::Picture& page, std::int32_t x0, std::int32_t y0, std::int32_t margin) {
    return fixtures::FrameIndexOf(*strobelle::test::Crop(page, x0 + margin, y0, kFrameWidth, kFrameHeight),
                                  SlowMovie());
}

TEST_F(PageExport, writesAndOpensEachPageInTurnWithTheFramesInTheirCells) {
    Choose(0, 142, 72, false, false);  // a frame every 2 seconds: frame i of the export is movie frame i
    std::optional<ProgressState> atFirstFrame;
    window->FilmOriginal->AddPositionListener([&atFirstFrame] {
        if (!atFirstFrame) atFirstFrame = ReadProgress();
    });

    ExportIntoDance();

    EXPECT_EQ(window->NbImages, 72);
    EXPECT_EQ(window->NbPages, 2);
    EXPECT_EQ(window->ExportFramesServed, 72u) << "every frame fetched ahead";
    EXPECT_EQ(window->ExportFramesMissed, 0u);
    EXPECT_EQ(LaunchedPaths(), (std::vector<std::string>{Page(1), Page(2)}));
    for (const auto& launch : services->launches) EXPECT_TRUE(launch.activate);
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Dance1", "Dance2"})) << "no other file, no extension";
    ASSERT_EQ(services->launched.size(), 2u);
    EXPECT_TRUE(services->launched[0].fileExisted) << "each page is written before it is opened";

    // Before the first frame: shown, its range set, the counter emptied.
    ASSERT_TRUE(atFirstFrame.has_value());
    EXPECT_TRUE(atFirstFrame->open);
    EXPECT_TRUE(atFirstFrame->inFrontOfMain);
    EXPECT_EQ(atFirstFrame->percent, "00 %");
    EXPECT_EQ(atFirstFrame->counter, "");
    EXPECT_EQ(atFirstFrame->maximum, 72);
    EXPECT_EQ(atFirstFrame->x, 5);
    EXPECT_TRUE(IsToDo(atFirstFrame->bar.pixel(200, 2)));
    // When page 1 is opened its 70 frames are done; when page 2 is, all are.
    const ProgressState& first = services->launched[0].progress;
    EXPECT_EQ(first.percent, "97 %");
    EXPECT_EQ(first.counter, "70/72");
    EXPECT_EQ(first.value, 70);
    EXPECT_EQ(first.x, 382);  // int(5 + 388 x 70 / 72)
    // The bar is drawn again at once, filled up to its cursor.
    EXPECT_TRUE(IsDone(first.bar.pixel(200, 2)));
    EXPECT_TRUE(IsDone(first.bar.pixel(380, 2)));
    EXPECT_TRUE(IsToDo(first.bar.pixel(390, 2)));
    const ProgressState& last = services->launched[1].progress;
    EXPECT_TRUE(last.open);
    EXPECT_EQ(last.percent, "100 %");
    EXPECT_EQ(last.counter, "72/72");
    EXPECT_EQ(last.x, 393);
    EXPECT_TRUE(IsDone(last.bar.pixel(390, 2)));
    EXPECT_TRUE(fw::_GetImplicitWindow(Progress::kClassName).IsNil()) << "closed at the end";

    const strobelle::test::DecodedPage page1 = ReadJpegPage(Page(1));
    const fw::Picture& p1 = *page1.picture;
    EXPECT_EQ(p1.Width(), 2480);
    EXPECT_EQ(p1.Height(), 3507);
    EXPECT_EQ(page1.densityUnit, 1);
    EXPECT_EQ(page1.xDensity, 300);
    EXPECT_EQ(page1.yDensity, 300);
    // 5 columns of 425 and 14 rows of 240, numbered row by row.
    for (int r = 1; r <= 14; ++r) {
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(FrameIn(p1, (c - 1) * 425, (r - 1) * 240, 105), (r - 1) * 5 + (c - 1)) << r << ',' << c;
        }
    }
    // Row 2, column 3 holds frame number 8: its outline shows around the binding margin only.
    for (int x : {850, 900, 954}) EXPECT_TRUE(IsBlack(p1.Pixel(x, 240))) << x;
    for (int y : {241, 300, 479}) EXPECT_TRUE(IsBlack(p1.Pixel(850, y))) << y;
    EXPECT_TRUE(IsWhite(p1.Pixel(860, 250)));
    EXPECT_FALSE(IsBlack(p1.Pixel(960, 240))) << "the frame covers the outline";
    EXPECT_LE(TextMismatch(p1, "8", 880, 430), 3);
    EXPECT_GT(TextMismatch(p1, "9", 880, 430), 20) << "the comparison tells digits apart";
    // Nothing is drawn past the grid.
    for (int x : {2125, 2300, 2479}) EXPECT_TRUE(IsWhite(p1.Pixel(x, 100))) << x;
    for (int y : {3360, 3506}) EXPECT_TRUE(IsWhite(p1.Pixel(500, y))) << y;

    const fw::Ref<fw::Picture> page2 = ReadJpegPage(Page(2)).picture;
    const fw::Picture& p2 = *page2;
    EXPECT_EQ(FrameIn(p2, 0, 0, 105), 70);
    EXPECT_EQ(FrameIn(p2, 425, 0, 105), 71);
    EXPECT_LE(TextMismatch(p2, "71", 30, 190), 3) << "numbers run on across pages";
    EXPECT_LE(TextMismatch(p2, "72", 455, 190), 3);
    // The cells left over get no outline, no number.
    for (int x : {850, 900, 1274, 1275}) EXPECT_TRUE(IsWhite(p2.Pixel(x, 0))) << x;
    for (int y : {1, 120, 239, 240}) EXPECT_TRUE(IsWhite(p2.Pixel(850, y))) << y;
    EXPECT_TRUE(IsWhite(p2.Pixel(30, 430)));
}

TEST_F(PageExport, timeStampsShowTheTimeReachedAndRedLinesStepAcrossTheCells) {
    // Asked for 0, 3, 6 and 9 seconds, the movie reaches the frames starting at 0, 2, 6 and 8.
    Choose(0, 9, 4, true, true);
    ExportIntoDance();

    EXPECT_EQ(LaunchedPaths(), std::vector<std::string>{Page(1)});
    ASSERT_EQ(services->launched.size(), 1u);
    EXPECT_EQ(services->launched[0].progress.percent, "100 %");
    EXPECT_EQ(services->launched[0].progress.counter, "4/4");

    const fw::Ref<fw::Picture> page1 = ReadJpegPage(Page(1)).picture;
    const fw::Picture& page = *page1;
    // Cells of 425 + 3 x 2 = 431 by 240 + 50.
    const struct {
        int x0, frame;
        const char* number;
        const char* stamp;
        int line;
    } cells[] = {
        {0, 0, "1", "00h 00min 00s ", 423},
        {431, 1, "2", "00h 00min 02s ", 856},
        {862, 3, "3", "00h 00min 06s ", 1289},
        {1293, 4, "4", "00h 00min 08s ", 1722},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.number);
        EXPECT_EQ(FrameIn(page, cell.x0, 0, 105), cell.frame);
        EXPECT_LE(TextMismatch(page, cell.number, cell.x0 + 30, 240), 3);
        EXPECT_LE(TextMismatch(page, cell.stamp, cell.x0 + 105, 275), 3);
        // From the cell's top edge to the first row of the cell below, both ends drawn.
        for (int y : {245, 289, 290}) EXPECT_TRUE(IsRed(page.Pixel(cell.line, y))) << y;
        EXPECT_TRUE(IsWhite(page.Pixel(cell.line, 292)));
    }
    EXPECT_GT(TextMismatch(page, "00h 00min 03s ", 431 + 105, 275), 20) << "not the time asked for";
    // Frame index 0's line lies under its frame; the others right of theirs, over the whole height.
    EXPECT_FALSE(IsRed(page.Pixel(423, 120)));
    for (int y : {0, 120}) EXPECT_TRUE(IsRed(page.Pixel(856, y))) << y;
    EXPECT_TRUE(IsBlack(page.Pixel(1723, 120))) << "the last line is two pixels inside the cell's right edge";
}

TEST_F(PageExport, aSingleFrameIsTakenAtTheStartOfTheStretch) {
    Choose(4, 10, 1, false, true);
    ExportIntoDance();

    EXPECT_EQ(window->NbPages, 1);
    EXPECT_EQ(LaunchedPaths(), std::vector<std::string>{Page(1)});
    const fw::Ref<fw::Picture> page1 = ReadJpegPage(Page(1)).picture;
    const fw::Picture& page = *page1;
    EXPECT_EQ(FrameIn(page, 0, 0, 105), 2);
    EXPECT_LE(TextMismatch(page, "00h 00min 04s ", 105, 275), 3);
    EXPECT_EQ(services->launched[0].progress.counter, "1/1");
    EXPECT_EQ(services->launched[0].progress.percent, "100 %");
}

// An error in the middle of a run leaves the movie ready for the next export, whose pages hold
// the right frames.
TEST_F(PageExport, aRunStoppedByAnErrorLeavesTheMovieReadyForTheNext) {
    Choose(0, 142, 72, false, false);
    int moves = 0;
    const auto id = window->FilmOriginal->AddPositionListener([&moves] {
        if (++moves == 10) throw std::runtime_error("stopped at frame 10");
    });
    EXPECT_THROW(ExportIntoDance(), std::runtime_error);
    EXPECT_TRUE(services->launches.empty());
    EXPECT_NEAR(window->FilmOriginal->Position(), 18.0, 1e-6) << "on the frame it was moved to last";
    window->FilmOriginal->RemovePositionListener(id);
    strobelle::test::CloseWindowOfClass(Progress::kClassName);

    ExportIntoDance();
    EXPECT_EQ(LaunchedPaths(), (std::vector<std::string>{Page(1), Page(2)}));
    const fw::Ref<fw::Picture> page2 = ReadJpegPage(Page(2)).picture;
    EXPECT_EQ(FrameIn(*page2, 0, 0, 105), 70);
    EXPECT_EQ(FrameIn(*page2, 425, 0, 105), 71);
    EXPECT_NEAR(window->FilmOriginal->Position(), 142.0, 1e-6);
}

TEST_F(PageExport, aCancelledFolderChoiceDoesNothing) {
    Choose(0, 142, 72, false, false);
    window->NbImages = -7;
    ProgressWindowWatcher watcher;

    window->EnregistrerPagesFlipBook();  // the chooser's queue is empty: cancelled

    EXPECT_EQ(watcher.shown, 0);
    EXPECT_TRUE(services->launches.empty());
    EXPECT_TRUE(FilesInFolder().empty());
    EXPECT_EQ(window->NbImages, -7);
}

TEST_F(PageExport, withoutItsOwnInstanceOfTheMovieNothingHappens) {
    Choose(0, 142, 72, false, false);
    window->FilmOriginal.Reset();
    services->folderAnswers.push_back(folder.string());
    ProgressWindowWatcher watcher;

    window->EnregistrerPagesFlipBook();

    EXPECT_EQ(services->folderAnswers.size(), 1u) << "no folder is asked for";
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(PageExport, withNoFramesTheProgressWindowComesAndGoes) {
    Choose(0, 142, 0, false, false);
    ProgressWindowWatcher watcher;

    ExportIntoDance();

    EXPECT_EQ(window->NbImages, 0);
    EXPECT_EQ(window->NbPages, 0);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.hidden, 1);
    EXPECT_TRUE(fw::_GetImplicitWindow(Progress::kClassName).IsNil());
    EXPECT_TRUE(services->launches.empty());
    EXPECT_TRUE(services->messages.empty());
    EXPECT_TRUE(FilesInFolder().empty());
}

// A movie made small and scaled up without smoothing, so that its frames can be told apart at
// any size: 8 frames, one a second.
fixtures::Movie LargeMovie(const char* name, int width, int height) {
    fixtures::Movie movie;
    movie.name = name;
    movie.file = std::string(name) + ".mov";
    movie.args = "-c:v mjpeg -q:v 3 -pix_fmt yuvj420p -vf scale=" + std::to_string(width) + ":" +
                 std::to_string(height) + ":flags=neighbor,setsar=1";
    movie.frames = 8;
    movie.rateNum = 1;
    movie.rateDen = 1;
    movie.width = width;
    movie.height = height;
    movie.size = std::to_string(width / 8) + "x" + std::to_string(height / 8);
    return movie;
}

bool IsGrey(fw::Color c) { return fw::Green(c) >= 90 && fw::Green(c) <= 200; }

TEST_F(PageExport, framesTooLargeForThePageAreScaledToTheLargestThatFits) {
    struct Case {
        const char* name;
        int width, height;
        // Expected: the frame as drawn, the binding margin and the rows of the single column.
        int drawnWidth, drawnHeight, margin, rows;
    };
    const Case cases[] = {
        {"Hd", 1920, 1080, 1865, 1049, 615, 3},
        {"Uhd", 3840, 2160, 1865, 1049, 615, 3},
        {"Portrait", 1080, 1920, 1080, 1920, 356, 1},  // fits as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::Movie movie = LargeMovie(c.name, c.width, c.height);
        window->FilmOriginal = fw::EditableMovie::Open(fixtures::MakeMovie(movie, movie.file));
        ASSERT_FALSE(window->FilmOriginal.IsNil());
        fs::remove_all(folder);
        fs::create_directory(folder);
        Choose(5, 7, 3, false, false);  // movie frames 5, 6 and 7: grey left halves, black right ones

        ExportIntoDance();

        ASSERT_TRUE(services->messages.empty());
        EXPECT_EQ(window->ExportFramesServed, 3u) << "every scaled frame fetched ahead";
        EXPECT_EQ(window->ExportFramesMissed, 0u);
        const fw::Ref<fw::Picture> decoded = ReadJpegPage(Page(1)).picture;
        const fw::Picture& page = *decoded;
        for (int r = 1; r <= std::min(c.rows, 3); ++r) {
            SCOPED_TRACE(r);
            const int y0 = (r - 1) * c.drawnHeight;
            const int frameLeft = c.margin;
            EXPECT_EQ(fixtures::FrameIndexOf(
                          *strobelle::test::Crop(page, frameLeft, y0, c.drawnWidth, c.drawnHeight), movie),
                      4 + r);
            // The outline around the binding margin, and the number in it.
            EXPECT_TRUE(IsBlack(page.Pixel(0, y0 + 20)));
            EXPECT_TRUE(IsBlack(page.Pixel(20, y0)));
            EXPECT_TRUE(IsWhite(page.Pixel(100, y0 + 5)));
            EXPECT_LE(TextMismatch(page, fw::Str(r), 30, y0 + c.drawnHeight - 50), 3);
            // The cell is as high as the frame: its bottom outline shows in the binding margin.
            EXPECT_TRUE(IsWhite(page.Pixel(10, y0 + c.drawnHeight - 3)));
            EXPECT_TRUE(IsBlack(page.Pixel(10, y0 + c.drawnHeight - 1)));
            // The frame spans exactly its drawn size: its left half ends halfway across, it
            // reaches the cell's last row, and its right edge is the page's or the blank page's.
            EXPECT_TRUE(IsGrey(page.Pixel(frameLeft + 3, y0 + 3)));
            EXPECT_TRUE(IsGrey(page.Pixel(frameLeft + c.drawnWidth / 2 - 6, y0 + 50)));
            EXPECT_TRUE(IsBlack(page.Pixel(frameLeft + c.drawnWidth / 2 + 6, y0 + 50)));
            EXPECT_TRUE(IsBlack(page.Pixel(frameLeft + c.drawnWidth - 1, y0 + 50)));
            if (frameLeft + c.drawnWidth < page.Width()) {
                EXPECT_TRUE(IsWhite(page.Pixel(frameLeft + c.drawnWidth + 1, y0 + 50)));
            }
            EXPECT_TRUE(IsGrey(page.Pixel(frameLeft + 10, y0 + c.drawnHeight - 1)));
        }
        // Nothing below the grid: the last frame ends on its cell's last row.
        EXPECT_TRUE(IsWhite(page.Pixel(c.margin + 10, c.rows * c.drawnHeight)));
        EXPECT_TRUE(IsWhite(page.Pixel(100, c.rows * c.drawnHeight + 5)));
    }
}

TEST_F(PageExport, aLongRunWithTheRedLineScalesItsFramesToLeaveRoomForTheLines) {
    // 1050 frames: the lines take 2098 pixels, leaving 382 for a frame of 287 x 215 and its
    // binding margin of 94; 16 cells of 2479 x 215 to a page, 66 pages.
    Choose(0, 158, 1050, true, false);
    ExportIntoDance();

    ASSERT_TRUE(services->messages.empty());
    EXPECT_EQ(window->NbPages, 66);
    EXPECT_EQ(services->launches.size(), 66u);
    const fw::Ref<fw::Picture> decoded = ReadJpegPage(Page(1)).picture;
    const fw::Picture& page = *decoded;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const int y0 = i * 215;
        EXPECT_EQ(fixtures::FrameIndexOf(*strobelle::test::Crop(page, 94, y0, 287, 215), SlowMovie()),
                  fw::ToInt32(i * 158.0 / 1049.0 / 2.0));
        EXPECT_TRUE(IsBlack(page.Pixel(20, y0)));
        // Each frame's line lies right of the frame (from the second frame on), two pixels
        // further for every frame.
        if (i > 0) {
            EXPECT_TRUE(IsRed(page.Pixel(381 + 2 * (i - 1), y0 + 100)));
            EXPECT_FALSE(IsRed(page.Pixel(380, y0 + 100))) << "the frame's last column";
        }
    }
    // The last frame's line, two pixels inside its cell's right edge, on the page.
    const fw::Ref<fw::Picture> last = ReadJpegPage(Page(66)).picture;
    EXPECT_TRUE(IsRed(last->Pixel(381 + 2 * 1048, 9 * 215 + 100)));
    EXPECT_TRUE(IsBlack(last->Pixel(2478, 9 * 215 + 100))) << "the cell's right edge";
}

TEST_F(PageExport, whenNoFrameCanFitItSaysWhyAndChangesNothing) {
    const std::string redLineAdvice =
        "\n\nTake fewer frames per second, choose a shorter stretch, or turn the red line off.";
    struct Case {
        const char* what;
        const char* movie;  // nullptr: the 320 x 240 movie
        int movieWidth, movieHeight;
        std::int32_t frames;
        bool redLine;
        std::string message;
    };
    const Case cases[] = {
        {"the red line's steps leave frames too short for their numbers", nullptr, 0, 0, 1178, true,
         "The pages cannot be made: with the red line, each of the 1178 frames moves its line 2 pixels to the "
         "right. These steps take 2354 of the 2480 pixels across a page, and in the room left the frames would be "
         "too short for their numbers to fit in their cells." + redLineAdvice},
        {"the red line's steps leave frames too narrow", nullptr, 0, 0, 1221, true,
         "The pages cannot be made: with the red line, each of the 1221 frames moves its line 2 pixels to the "
         "right. These steps take 2440 of the 2480 pixels across a page, and in the room left the frames would be "
         "too narrow to be seen." + redLineAdvice},
        {"frames too narrow for their height", "Tall", 40, 8192, 4, true,
         "The pages cannot be made: this movie's frames are so narrow for their height that, made small enough to "
         "fit the height of a page, they would be too narrow to be seen.\n\nChoose a movie with wider frames."},
        {"frames too wide for their height", "Flat", 3840, 146, 4, false,
         "The pages cannot be made: this movie's frames are so wide for their height that, made small enough to fit "
         "the width of a page, they would be too short for their numbers to fit in their cells.\n\nChoose a movie "
         "with taller frames."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.movie != nullptr) {
            const fixtures::Movie movie = LargeMovie(c.movie, c.movieWidth, c.movieHeight);
            window->FilmOriginal = fw::EditableMovie::Open(fixtures::MakeMovie(movie, movie.file));
            ASSERT_FALSE(window->FilmOriginal.IsNil());
        }
        Choose(0, 7, c.frames, c.redLine, false);
        window->NbImages = -7;
        services->messages.clear();
        services->folderAnswers = {folder.string()};
        ProgressWindowWatcher watcher;

        window->EnregistrerPagesFlipBook();

        EXPECT_EQ(services->messages, std::vector<std::string>{c.message});
        EXPECT_EQ(services->folderAnswers.size(), 1u) << "no folder is asked for";
        EXPECT_EQ(watcher.shown, 0);
        EXPECT_EQ(window->NbImages, -7);
        EXPECT_TRUE(FilesInFolder().empty());
    }
}

// The lowest cell that a scaled frame may have holds its number: a 3840 x 148 movie is drawn at
// 1865 x 72, its number's digits from the cell's top edge down to 50 pixels above its bottom.
TEST_F(PageExport, theLowestScaledFramesKeepTheirNumbersInTheirCells) {
    ASSERT_EQ(fw::Font::Default().InkAbove("0123456789", 30), 22) << "the page font's digits";
    const fixtures::Movie movie = LargeMovie("Banner", 3840, 148);
    window->FilmOriginal = fw::EditableMovie::Open(fixtures::MakeMovie(movie, movie.file));
    ASSERT_FALSE(window->FilmOriginal.IsNil());
    Choose(0, 7, 8, false, false);

    ExportIntoDance();

    ASSERT_TRUE(services->messages.empty());
    const fw::Ref<fw::Picture> decoded = ReadJpegPage(Page(1)).picture;
    const fw::Picture& page = *decoded;
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        const int y0 = (r - 1) * 72;
        EXPECT_EQ(fixtures::FrameIndexOf(*strobelle::test::Crop(page, 615, y0, 1865, 72), movie), r - 1);
        EXPECT_LE(TextMismatch(page, fw::Str(r), 30, y0 + 22, y0 + 1), 3);
        // Between the cell above's number and the outline, nothing: no digit rises out of its cell.
        for (int y = std::max(0, y0 - 48); y < y0 - 1; ++y) {
            for (int x = 30; x < 60; ++x) ASSERT_TRUE(IsWhite(page.Pixel(x, y))) << x << ',' << y;
        }
    }
}

// What stands under page 2's name changes after the question: a folder appears once page 1 is
// opened. The run stops there, and the message says what to do about it.
TEST_F(PageExport, aPageThatCannotBeWrittenStopsTheRunAndSaysWhy) {
    Choose(0, 142, 150, false, false);  // 3 pages of 70
    services->onLaunch = [this](const std::string& path) {
        if (path == Page(1)) fs::create_directory(folder / "Dance2");
    };
    ProgressWindowWatcher watcher;

    ExportIntoDance();

    EXPECT_EQ(LaunchedPaths(), std::vector<std::string>{Page(1)});
    EXPECT_EQ(ReadJpegPage(Page(1)).picture->Width(), 2480);
    EXPECT_TRUE(services->questions.empty());
    EXPECT_EQ(services->messages,
              std::vector<std::string>{"Page 2 could not be saved as \u201C" + strobelle::page_export_messages::
                                           ShortenedPath(Page(2)) + "\u201D: Is a directory.\n\nThe pages before it "
                                           "are saved; no further page was made. Move or rename Dance2 in that "
                                           "folder, or choose another folder, then make the flip book again."});
    EXPECT_EQ(services->progressOpenAtMessage, std::vector<bool>{false}) << "the progress window closes first";
    EXPECT_EQ(services->movieLentAtMessage, std::vector<bool>{false}) << "the lookahead has given the movie back";
    EXPECT_EQ(watcher.hidden, 1);
    EXPECT_TRUE(fw::_GetImplicitWindow(Progress::kClassName).IsNil());
    EXPECT_TRUE(fs::is_empty(folder / "Dance2"));
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Dance1", "Dance2"})) << "no page 3, nothing temporary";
}

// When page 1 fails, no page was made, and the message does not speak of pages before it. A
// long path is shortened in its middle, the page's own name whole.
TEST_F(PageExport, aFirstPageThatCannotBeSavedSaysThatNoPageWasMade) {
    const std::string longName(255, 'n');
    struct Case {
        const char* what;
        std::string folderName;
        bool limitFileSize;
        std::string reasonAndAdvice;
    };
    const Case cases[] = {
        {"a write stopped midway", "Dance", true,
         "File too large.\n\nNo page was made. Check the disk, or choose another folder, then make the flip book "
         "again."},
        {"a name too long", longName, false,
         "File name too long.\n\nNo page was made. Choose a folder with a shorter name or a shorter path, then make "
         "the flip book again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder = temp.Path() / c.folderName;
        fs::create_directories(folder);
        services->messages.clear();
        Choose(0, 9, 4, false, false);
        {
            std::optional<fw::test::FileSizeLimit> limit;
            if (c.limitFileSize) limit.emplace(20000);
            ExportIntoDance();
        }

        const std::string path = (folder / (c.folderName + "1")).string();
        const std::string shown = strobelle::page_export_messages::ShortenedPath(path);
        EXPECT_EQ(shown.substr(shown.size() - c.folderName.size() - 1), c.folderName + "1");
        EXPECT_EQ(services->messages, std::vector<std::string>{"Page 1 could not be saved as \u201C" + shown +
                                                               "\u201D: " + c.reasonAndAdvice});
        EXPECT_TRUE(services->launches.empty());
        EXPECT_TRUE(FilesInFolder().empty());
    }
}

// Dance4 is named like a page after this run's last: the question says that it stays, and it does.
TEST_F(PageExport, existingPageFilesAreReplacedOnlyWhenTheUserSaysSo) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Replace" : "Cancel");
        fs::remove_all(folder);
        fs::create_directory(folder);
        for (const char* name : {"Dance1", "Dance2", "Dance3", "Dance4"}) std::ofstream(folder / name) << "earlier";
        services->launches.clear();
        services->questions.clear();
        services->questionAnswers = {replace};
        Choose(0, 142, 150, false, false);  // 3 pages
        ProgressWindowWatcher watcher;

        ExportIntoDance();

        ASSERT_EQ(services->questions.size(), 1u);
        EXPECT_EQ(services->questions[0].question,
                  "3 files named like the new pages are already in the folder \u201CDance\u201D: Dance1, Dance2 and "
                  "Dance3. Replace them with the new pages?\n\nThe folder also holds a file named like a later page "
                  "of an earlier flip book, Dance4, which stays as it is.");
        EXPECT_EQ(services->questions[0].accept, "Replace");
        EXPECT_EQ(services->questions[0].reject, "Cancel");
        EXPECT_EQ(watcher.shown, replace ? 1 : 0) << "asked before the progress window opens";
        EXPECT_EQ(LaunchedPaths().size(), replace ? 3u : 0u);
        for (const char* name : {"Dance1", "Dance2", "Dance3", "Dance4"}) {
            const bool replaced = replace && std::string(name) != "Dance4";
            EXPECT_EQ(Contents(folder / name) == "earlier", !replaced) << name;
        }
        EXPECT_TRUE(services->messages.empty());
        EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Dance1", "Dance2", "Dance3", "Dance4"}));
    }
}

// A page file that no page can replace is found before anything is written: one message names
// it, there is no question, and the earlier book stays whole, however the user would answer.
TEST_F(PageExport, pageFilesThatCannotBeReplacedStopTheRunBeforeAnythingIsWritten) {
    const auto protect = [](const fs::path& path) {
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        std::string message;
    };
    const Case cases[] = {
        {"a protected file", [&](const fs::path& f) { protect(f / "Dance2"); },
         "The pages cannot be made: Dance2 in the folder \u201CDance\u201D is a file that may not be changed, which "
         "the new page cannot replace. Nothing was written.\n\nMove or rename it, or allow changes to it, or "
         "choose another folder, then make the flip book again."},
        {"a folder", [](const fs::path& f) {
             fs::remove(f / "Dance2");
             fs::create_directory(f / "Dance2");
         },
         "The pages cannot be made: Dance2 in the folder \u201CDance\u201D is a folder, which the new page cannot "
         "replace. Nothing was written.\n\nMove or rename it, or choose another folder, then make the flip book "
         "again."},
        {"both", [&](const fs::path& f) {
             fs::remove(f / "Dance2");
             fs::create_directory(f / "Dance2");
             protect(f / "Dance3");
         },
         "The pages cannot be made: 2 items named like the new pages in the folder \u201CDance\u201D are folders or "
         "files that may not be changed, which the new pages cannot replace: Dance2 and Dance3. Nothing was "
         "written.\n\nMove or rename them, or allow changes to them, or choose another folder, then make the flip "
         "book again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directory(folder);
        for (const char* name : {"Dance1", "Dance2", "Dance3"}) std::ofstream(folder / name) << "earlier";
        c.prepare(folder);
        services->messages.clear();
        services->questions.clear();
        services->questionAnswers = {true};
        Choose(0, 142, 150, false, false);  // 3 pages
        ProgressWindowWatcher watcher;

        ExportIntoDance();

        EXPECT_EQ(services->messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(services->questions.empty());
        EXPECT_EQ(watcher.shown, 0);
        EXPECT_TRUE(services->launches.empty());
        EXPECT_EQ(Contents(folder / "Dance1"), "earlier");
        EXPECT_EQ(Contents(folder / "Dance3"), "earlier");
        EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Dance1", "Dance2", "Dance3"})) << "nothing temporary";
    }
}

TEST_F(PageExport, oneExistingPageIsNamedInTheQuestion) {
    std::ofstream(folder / "Dance1") << "earlier";
    Choose(0, 9, 4, false, false);
    ExportIntoDance();

    ASSERT_EQ(services->questions.size(), 1u);
    EXPECT_EQ(services->questions[0].question,
              "A file named Dance1 is already in the folder \u201CDance\u201D. Replace it with the new page?");
    EXPECT_TRUE(services->launches.empty());
}

// A press and release of the left button on a widget, and a key, posted for the loop to deliver.
void PostClickAndKey(QWidget* widget) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(widget, new QMouseEvent(type, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, held,
                                                            Qt::NoModifier));
    }
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

// During a run the program answers the window system: what is posted to the loop while the run
// goes on, here once page 1 is open, is served before the run ends. What is posted once the last
// page is open is served as the run ends, when the lookahead has given the movie back.
TEST_F(PageExport, anEventPostedDuringARunIsServedBeforeItEnds) {
    Choose(0, 142, 72, false, false);
    bool served = false;
    std::optional<bool> movieLentAtTheEnd;
    services->onLaunch = [&](const std::string& path) {
        if (path == Page(1)) QMetaObject::invokeMethod(qApp, [&] { served = true; }, Qt::QueuedConnection);
        if (path == Page(2)) {
            QMetaObject::invokeMethod(
                qApp, [&] { movieLentAtTheEnd = window->FilmOriginal->IsLent(); }, Qt::QueuedConnection);
        }
    };

    ExportIntoDance();

    EXPECT_TRUE(served);
    EXPECT_EQ(movieLentAtTheEnd, std::optional<bool>{false});
    EXPECT_EQ(LaunchedPaths(), (std::vector<std::string>{Page(1), Page(2)}));
}

// A click on Make FlipBook given during a run is dropped: once the run ends, no other run starts.
// The same click after the run starts one.
TEST_F(PageExport, aClickOnMakeFlipBookDuringARunStartsNothingAfterIt) {
    window->FilmImporte = window->FilmOriginal;  // a movie is open
    Choose(0, 142, 72, false, false);
    QWidget* makeFlipBook = window->CanvasCadreSelectionOK()->Widget();
    services->onLaunch = [&](const std::string& path) {
        if (path == Page(1)) PostClickAndKey(makeFlipBook);
    };

    ExportIntoDance();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(services->foldersAsked, 1);
    EXPECT_EQ(LaunchedPaths(), (std::vector<std::string>{Page(1), Page(2)}));

    PostClickAndKey(makeFlipBook);
    QCoreApplication::processEvents();
    EXPECT_EQ(services->foldersAsked, 2) << "the click works outside a run";
}

// The progress window stays until the export closes it, even when its close box is used.
TEST_F(PageExport, theProgressWindowStaysWhenItsCloseBoxIsUsedDuringARun) {
    Choose(0, 142, 72, false, false);
    std::optional<bool> openAfterTheCloseBox;
    services->onLaunch = [&](const std::string& path) {
        if (path != Page(1)) return;
        const fw::Ref<Progress> progress = fw::RefCast<Progress>(fw::_GetImplicitWindow(Progress::kClassName));
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);  // from the window system, as sent to notify
        qApp->notify(progress->Widget(), &close);
        openAfterTheCloseBox = ReadProgress().open;
    };
    ProgressWindowWatcher watcher;

    ExportIntoDance();

    ASSERT_TRUE(openAfterTheCloseBox.has_value());
    EXPECT_TRUE(*openAfterTheCloseBox);
    ASSERT_EQ(services->launched.size(), 2u);
    EXPECT_TRUE(services->launched[1].progress.open);
    EXPECT_EQ(services->launched[1].progress.counter, "72/72");
    EXPECT_EQ(watcher.hidden, 1);
    EXPECT_TRUE(fw::_GetImplicitWindow(Progress::kClassName).IsNil());
}

// Puts the desktop's font lookup back after a test that scripts its own.
class NoFontLookup {
public:
    NoFontLookup() : mPrevious(fw::SetFontLookup([] { return std::vector<std::string>{}; })) {}
    ~NoFontLookup() { fw::SetFontLookup(std::move(mPrevious)); }
    NoFontLookup(const NoFontLookup&) = delete;
    NoFontLookup& operator=(const NoFontLookup&) = delete;

private:
    fw::FontLookup mPrevious;
};

TEST_F(PageExport, withoutAFontItSaysSoBeforeAskingForAFolderAndTheProgramGoesOn) {
    Choose(0, 9, 4, false, false);
    services->folderAnswers.push_back(folder.string());
    ProgressWindowWatcher watcher;
    {
        NoFontLookup noFont;
        window->EnregistrerPagesFlipBook();
    }

    EXPECT_EQ(services->messages,
              std::vector<std::string>{"The pages cannot be made: no font was found to write the frame numbers "
                                       "with.\n\nInstall the DejaVu Sans font (the package fonts-dejavu-core), then "
                                       "make the flip book again."});
    EXPECT_EQ(services->folderAnswers.size(), 1u) << "no folder is asked for";
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_TRUE(FilesInFolder().empty());
    EXPECT_TRUE(window->IsOpen());

    // With the font back, the same window makes its pages.
    window->EnregistrerPagesFlipBook();
    EXPECT_EQ(LaunchedPaths(), std::vector<std::string>{Page(1)});
}

}  // namespace
