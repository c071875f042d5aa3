#pragma once

#include "app/windows/Window1.h"

#include "AppTestSupport.h"
#include "tests/media/MovieFixtures.h"

#include <QPoint>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace strobelle::test {

using MainWindow = class strobelle::Window1;

// A movie of that many tiny frames at 5 frames per second (452 frames last 90.4 seconds), made
// once per test program in the fixtures' temporary folder.
inline std::string MovieOfFrames(int frames) {
    static std::map<int, std::string> made;
    if (const auto it = made.find(frames); it != made.end()) return it->second;
    fixtures::Movie movie;
    movie.name = "frames" + std::to_string(frames);
    movie.file = movie.name + ".avi";
    movie.args = "-c:v mpeg4 -q:v 5 -g 100";
    movie.frames = frames;
    movie.rateNum = 5;
    movie.rateDen = 1;
    movie.width = 32;
    movie.height = 24;
    movie.size = "32x24";
    return made[frames] = fixtures::MakeMovie(movie, movie.file);
}

// A file that exists but holds no movie.
inline std::string NotAMovie() {
    static const std::string path = [] {
        const std::string p = fixtures::TempFolderPath() + "/notes.txt";
        std::ofstream(p) << "not a movie\n";
        return p;
    }();
    return path;
}

// A press on a control's widget at (pressX, 7), a move to (toX, 7) and the release there.
inline void Drag(QWidget* widget, int pressX, int toX) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(pressX, 7));
    QTest::mouseMove(widget, QPoint(toX, 7));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(toX, 7));
}

// A freshly built main window on scripted services, closed again after each test.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = strobelle::Window1();
        ASSERT_FALSE(window.IsNil());
    }
    void TearDown() override {
        window.Reset();
        CloseWindowOfClass(MainWindow::kClassName);
    }

    // Opens the file through the window's open command, the dialog answering with its path.
    void Open(const std::string& path) {
        services->openFileAnswers.push_back(path);
        window->OuvrirUnFilm();
    }

    ScriptedServicesWithResources services;
    Window1Ref window;
};

}  // namespace strobelle::test
