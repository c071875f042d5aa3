#pragma once

#include "app/windows/Window1.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace strobelle::test {

using MainWindow = class strobelle::Window1;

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

    ScriptedServicesWithResources services;
    Window1Ref window;
};

}  // namespace strobelle::test
