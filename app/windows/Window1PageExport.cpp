// The page export of the main window: the chosen stretch of the movie as flip-book pages, JPEG
// files at 300 dpi in a folder that the user chooses, each opened once it is written.
#include "app/windows/PageExportMessages.h"
#include "app/windows/PageFiles.h"
#include "app/windows/PageGrid.h"
#include "app/windows/Window1.h"
#include "app/windows/WindowProgress.h"

#include "framework/base/Numbers.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/graphics/PixelMemory.h"
#include "framework/media/EditableMovie.h"
#include "framework/media/MovieLookAhead.h"
#include "framework/system/SystemServices.h"
#include "framework/ui/LongRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace strobelle {

namespace {

namespace messages = page_export_messages;
using page_grid::FrameSize;
using page_grid::Grid;

// Draws frame i into its cell of the page, in the order outline, red line, frame, number, time
// stamp, so that the frame covers what lies under it. The frame, taken from the run's lookahead,
// comes at the grid's frame size: the movie's own, or smaller where that does not fit the page.
void DrawCell(class Window1& window, const fw::Ref<fw::Graphics>& g, const Grid& grid, fw::MovieLookAhead& frames,
              std::int32_t i, std::int32_t r, std::int32_t c) {
    const std::int32_t x0 = grid.CellLeft(c);
    const std::int32_t y0 = grid.CellTop(r);
    const std::int32_t yB = grid.CellBottom(r);

    const fw::media::FetchedFrame fetched = frames.Frame(static_cast<std::size_t>(i));
    const fw::Ref<fw::Picture>& frame = fetched.picture;

    g->SetForeColor(fw::RGB(0, 0, 0));
    g->DrawRect(x0, y0, grid.cellWidth, grid.cellHeight);
    if (window.CheckBoxAfficherMargeDroite()->Value()) {
        g->SetForeColor(fw::RGB(255, 0, 0));
        const std::int32_t x = grid.RedLineX(x0, i);
        g->DrawLine(x, y0, x, yB);
    }
    g->SetForeColor(fw::RGB(0, 0, 0));
    g->DrawPicture(frame, fw::Add32(x0, grid.bindingMargin), y0, fw::kDrawDefault, fw::kDrawDefault, 0, 0,
                   fw::kDrawDefault, fw::kDrawDefault);
    g->DrawString(fw::Str(fw::Add32(i, 1)), fw::Add32(x0, page_grid::kNumberLeft),
                  fw::Sub32(yB, page_grid::kNumberRise), 0, false);
    if (window.CheckBoxAfficherTemps()->Value()) {
        // The time that the movie reached, which may differ from the time asked for.
        const double t = fetched.position;
        g->DrawString(window.CalculHMinSec(t), fw::Add32(x0, grid.bindingMargin), fw::Sub32(yB, 15), 0, false);
    }
}

// Shows frame n of frameCount done: the bar filled up to it at once, the percentage repainted
// at once, the counter written for the window's next repaint.
void ShowProgress(const WindowProgress& progress, std::int32_t n, std::int32_t frameCount) {
    progress.CanvasSliderProgressBar()->ValeurCurseurM = n;
    const double done = static_cast<double>(progress.CanvasSliderProgressBar()->ValeurCurseurM) /
                        static_cast<double>(progress.CanvasSliderProgressBar()->Maximum);
    progress.StaticText1()->SetText(fw::Format(done * 100.0, "00") + " %");
    const double value = progress.CanvasSliderProgressBar()->ValeurCurseurM;
    progress.CanvasSliderProgressBar()->xCurseurMilieu =
        fw::ToInt32(progress.CanvasSliderProgressBar()->ConversionValuePosition(value));
    progress.CanvasSliderProgressBar()->DrawSlider_g(progress.CanvasSliderProgressBar()->Graphics());
    progress.StaticText1()->Refresh(true);
    progress.StaticText2()->SetText(fw::Str(n) + "/" + fw::Str(frameCount));
}

// A new, blank A4 page at 300 dpi, ready for text at the page's size.
fw::Ref<fw::Picture> NewPage() {
    const fw::Ref<fw::Picture> page = fw::NewPicture(page_grid::kPageWidth, page_grid::kPageHeight, 32);
    page->SetVerticalResolution(page_grid::kResolution);
    page->SetHorizontalResolution(page_grid::kResolution);
    page->Graphics()->SetTextSize(page_grid::kTextSize);
    return page;
}

// The lowest cell that a scaled frame may have: one that holds its number's digits, as high as
// the page's font draws them at the page's text size.
std::int32_t MinScaledCellHeight() {
    return page_grid::MinScaledCellHeight(fw::Font::Default().InkAbove("0123456789", page_grid::kTextSize));
}

// Why no page can hold a frame: the red line's steps, unless the frames would not fit even
// without it.
std::string NoRoomForFrames(std::int32_t frameCount, FrameSize frame, bool redLine, bool timeStamp,
                            std::int32_t minCellHeight) {
    if (redLine && page_grid::FittedFrameSize(frameCount, frame, false, timeStamp, minCellHeight)) {
        return messages::RedLineLeavesNoRoom(frameCount, page_grid::WhyNoFrameFits(frameCount, frame, true, timeStamp));
    }
    return messages::FramesDoNotFit(page_grid::WhyNoFrameFits(frameCount, frame, false, timeStamp));
}

// Whether the run may write its pages into the folder. Not when a page's name is taken by
// something that the page cannot replace: the user learns which, before anything is written.
// Else yes when none of its page files is there yet, or as the user answers. Files named like
// pages past the run's last page are never changed; the question names them.
bool MayWritePages(const fw::FolderItem& folder, std::int32_t pageCount) {
    const page_files::PagesInFolder pages = page_files::LookAtPages(folder, pageCount);
    if (!pages.blocked.empty()) {
        fw::ShowMessage(messages::PagesCannotBeReplaced(folder.Name(), pages.blocked));
        return false;
    }
    if (pages.replaceable.empty()) return true;
    return fw::AskQuestion(messages::ReplaceExistingPages(folder.Name(), pages.replaceable, pages.later),
                           messages::kReplace, messages::kCancel);
}

// What the user learns of a page that could not be saved: the advice follows from what stands
// under the page's name, else from the system's reason.
std::string PageNotSaved(std::int32_t page, const fw::PictureFileError& error) {
    const messages::SaveFailure failure = page_files::ObstacleAt(error.Path()) != page_files::Obstacle::kNone
                                              ? messages::SaveFailure::kInTheWay
                                              : messages::SaveFailureOf(error.Error());
    return messages::PageNotSaved(page, error.Path(), error.Reason(), failure);
}

}  // namespace

void Window1::EnregistrerPagesFlipBook() {
    // Without the export's own instance of the movie there is nothing to take frames from.
    if (!FilmOriginal) return;
    // Every page carries text: without a font there is no page to make.
    if (!fw::Font::DefaultAvailable()) {
        fw::ShowMessage(messages::NoFont());
        return;
    }
    const std::int32_t frameCount = fw::ToInt32(fw::Val(StaticTextNbImages()->Text()));
    const bool redLine = CheckBoxAfficherMargeDroite()->Value();
    const bool timeStamp = CheckBoxAfficherTemps()->Value();
    const FrameSize movieFrame{FilmOriginal->MovieWidth(), FilmOriginal->MovieHeight()};
    const std::int32_t minCellHeight = MinScaledCellHeight();
    const std::optional<FrameSize> frame =
        page_grid::FittedFrameSize(frameCount, movieFrame, redLine, timeStamp, minCellHeight);
    if (!frame) {
        fw::ShowMessage(NoRoomForFrames(frameCount, movieFrame, redLine, timeStamp, minCellHeight));
        return;
    }
    const fw::Ref<fw::FolderItem> folder = fw::SelectFolder();
    if (!folder) return;

    NbImages = frameCount;
    const double timeStep = page_grid::TimeStep(StartMovie, EndMovie, NbImages);
    const Grid grid = page_grid::MakeGrid(NbImages, frame->width, frame->height, redLine, timeStamp);
    NbPages = grid.pageCount;
    if (!MayWritePages(*folder, NbPages)) return;

    const WindowProgressRef progress = NewWindowProgress(*this);
    progress->Show();
    progress->CanvasSliderProgressBar()->Maximum = NbImages;
    progress->StaticText2()->SetText("");

    // The window system is served between frames, user input is dropped until the run ends.
    // Made before the lookahead's block: however the pages end, by an error too, the lookahead
    // has given the movie back before the run's end lets the event loop run.
    fw::LongRun run;
    std::optional<std::string> pageNotSaved;
    {
        // The frames' times only increase: the movie decodes and converts them ahead on worker
        // threads while the pages are drawn and saved here. Pages, and frames, of one size follow
        // one another: each takes the memory of the one before instead of fresh memory.
        fw::MovieLookAhead frames(FilmOriginal, page_grid::FrameTimes(grid, StartMovie, timeStep), grid.frameWidth,
                                  grid.frameHeight);
        const fw::PixelMemoryReuse reuse;
        ExportFramesServed = 0;
        ExportFramesMissed = 0;
        for (std::int32_t p = 1; p <= NbPages; ++p) {
            const fw::Ref<fw::FolderItem> pageFile =
                fw::GetFolderItem(folder->AbsolutePath(), 0)->Child(page_files::PageName(folder->Name(), p));
            // One page picture at a time: this one goes at the end of its page.
            const fw::Ref<fw::Picture> page = NewPage();
            for (std::int32_t r = 1; r <= grid.rows; ++r) {
                for (std::int32_t c = 1; c <= grid.columns; ++c) {
                    const std::int32_t i = grid.FrameIndex(p, r, c);
                    if (i >= NbImages) continue;
                    DrawCell(*this, page->Graphics(), grid, frames, i, r, c);
                    ExportFramesServed = frames.Served();
                    ExportFramesMissed = frames.Missed();
                    ShowProgress(*progress, fw::Add32(i, 1), NbImages);
                    run.Serve();
                }
            }
            // A page that cannot be written ends the run: the pages saved so far stay, and the
            // user learns which page failed and why instead of a run that looks complete.
            try {
                pageFile->SaveAsJPEG(page);
            } catch (const fw::PictureFileError& error) {
                pageNotSaved = PageNotSaved(p, error);
                break;
            }
            pageFile->Launch(true);
        }
    }
    // The lookahead has given the movie back. The run ends before a message shows, so that the
    // input given during the run is dropped, not taken by the message's box.
    progress->Close();
    run.End();
    if (pageNotSaved) fw::ShowMessage(*pageNotSaved);
}

}  // namespace strobelle
