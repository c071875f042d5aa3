// One full page export through the main window: 70 frames of a 320 x 240 movie on one A4 page,
// with the progress window updated after each frame, the page saved as JPEG and opened (the
// opening is scripted). Prints milliseconds per export and the share of its main steps.
//
//   bench_app [repetitions]
#include "app/windows/Window1.h"

#include "tests/media/MovieFixtures.h"

#include "framework/base/Numbers.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/system/ScriptedSystemServices.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 70;

// Milliseconds of each of `repetitions` runs, sorted.
std::vector<double> Time(int repetitions, const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void Print(const char* what, const std::vector<double>& ms) {
    std::printf("%-46s min %8.1f ms   median %8.1f ms\n", what, ms.front(), ms[ms.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    fw::RuntimeInit(argc, argv);
    fw::SetQuitWhenLastWindowCloses(false);
    fw::system::ScopedScriptedServices services;
    services->executablePath = STROBELLE_BENCH_EXECUTABLE;

    const fixtures::Movie movie{.name = "Bench", .file = "bench.mp4", .args = "-c:v libx264 -crf 18 -g 50 -bf 2",
                                .frames = 75, .rateNum = 25, .rateDen = 1, .width = 320, .height = 240,
                                .size = "320x240", .remux = ""};
    const std::string path = fixtures::MakeMovie(movie, movie.file);
    const fs::path folder = fs::path(fixtures::TempFolderPath()) / "Bench";
    fs::create_directory(folder);

    strobelle::Window1Ref window = strobelle::Window1();
    window->FilmOriginal = fw::EditableMovie::Open(path);
    window->StartMovie = 0;
    window->EndMovie = 2;
    window->StaticTextNbImages()->SetText(fw::Str(kFrames) + " frames");
    window->CheckBoxAfficherMargeDroite()->SetValue(false);
    window->CheckBoxAfficherTemps()->SetValue(false);

    std::printf("page export, %d frames of 320 x 240 on one A4 page at 300 dpi, %d runs\n", kFrames, repetitions);
    Print("whole export (one page)", Time(repetitions, [&] {
              services->folderAnswers.push_back(folder.string());
              // From the second run on, the page of the run before is there: replace it.
              services->questionAnswers.push_back(true);
              window->EnregistrerPagesFlipBook();
          }));
    if (services->launches.size() != static_cast<std::size_t>(repetitions)) {
        std::fprintf(stderr, "expected one page per run, got %zu launches\n", services->launches.size());
        return 1;
    }

    // The export's main steps on their own, for comparison.
    Print("70 frames: move the movie, take its picture", Time(repetitions, [&] {
              for (int i = 0; i < kFrames; ++i) {
                  window->FilmOriginal->SetPosition(i * 2.0 / (kFrames - 1));
                  (void)window->FilmOriginal->Picture();
              }
          }));
    const fw::Ref<fw::Picture> page = fw::NewPicture(2480, 3507, 32);
    page->SetVerticalResolution(300);
    page->SetHorizontalResolution(300);
    Print("save one blank page as JPEG", Time(repetitions, [&] { fw::SaveJPEG(*page, (folder / "blank").string()); }));

    window->FilmOriginal.Reset();
    window.Reset();
    // Closes the main window and releases the progress windows, while Qt is still up.
    fw::RuntimeExit();
    return 0;
}
