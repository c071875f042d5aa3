// One QApplication for the player tests; the framework starts on it.
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    fw::RuntimeInit(argc, argv);
    fw::SetQuitWhenLastWindowCloses(false);
    return RUN_ALL_TESTS();
}
