// The page export end to end: a real movie, scripted dialogs and launches, pages read back from
// their JPEG files.
#include "app/windows/Window1.h"
#include "app/windows/WindowProgress.h"

#include "AppTestSupport.h"
#include "DecodedPage.h"
#include "tests/files/TempFolder.h"
#include "tests/media/MovieFixtures.h"

#include "framework/base/Numbers.h"
#include "framework/system/ScriptedSystemServices.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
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
        return ScriptedSystemServices::Launch(path, activate);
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
    EXPECT_EQ(LaunchedPaths(), (std::vector<std::string>{Page(1), Page(2)}));
    for (const auto& launch : services->launches) EXPECT_TRUE(launch.activate);
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Dance1", "Dance2"})) << "no other file, no extension";
    ASSERT_EQ(services->launched.size(), 2u);
    EXPECT_TRUE(services->launched[0].fileExisted) << "each page is written before it is opened";

    // Before the first frame: shown, its range set, the counter emptied.
    ASSERT_TRUE(atFirstFrame.has_value());
    EXPECT_TRUE(atFirstFrame->open);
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

TEST_F(PageExport, withNothingToLayOutTheProgressWindowComesAndGoes) {
    struct Case {
        const char* what;
        std::int32_t frames;
        bool redLine;
    };
    // No frames; and 1029 frames whose red lines make a cell wider than the page.
    for (const Case& c : {Case{"no frames", 0, false}, Case{"cell wider than the page", 1029, true}}) {
        SCOPED_TRACE(c.what);
        Choose(0, 142, c.frames, c.redLine, false);
        ProgressWindowWatcher watcher;

        ExportIntoDance();

        EXPECT_EQ(window->NbImages, c.frames);
        EXPECT_EQ(window->NbPages, 0);
        EXPECT_EQ(watcher.shown, 1);
        EXPECT_EQ(watcher.hidden, 1);
        EXPECT_TRUE(fw::_GetImplicitWindow(Progress::kClassName).IsNil());
        EXPECT_TRUE(services->launches.empty());
        EXPECT_TRUE(FilesInFolder().empty());
    }
}

TEST_F(PageExport, anEarlierPageIsReplaced) {
    std::ofstream(folder / "Dance1") << "an earlier page";
    Choose(0, 9, 4, false, false);
    ExportIntoDance();

    EXPECT_EQ(ReadJpegPage(Page(1)).picture->Width(), 2480);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Dance1"});
}

TEST_F(PageExport, aPageThatCannotBeWrittenIsNotOpenedAndTheNextPagesFollow) {
    fs::create_directory(folder / "Dance1");  // nothing can be written under that name
    Choose(0, 142, 72, false, false);
    ExportIntoDance();

    EXPECT_EQ(LaunchedPaths(), std::vector<std::string>{Page(2)});
    EXPECT_TRUE(fs::is_directory(folder / "Dance1"));
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"Dance1", "Dance2"})) << "no partial file left";
    EXPECT_TRUE(fw::_GetImplicitWindow(Progress::kClassName).IsNil());
}

}  // namespace
