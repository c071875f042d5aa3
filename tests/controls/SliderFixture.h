#pragma once

#include "TestWindows.h"

#include "framework/system/ScriptedSystemServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Slider tests build their windows with scripted system services (the version query fails, so
// the slider paints directly, as on Linux) and close them at the end.
class SliderTest : public ::testing::Test {
protected:
    Slider& Open(testwin::Geometry g = {}, std::function<void(Slider&)> onOpen = {}) {
        windows.push_back(testwin::SliderWindow::Build(g, std::move(onOpen)));
        return windows.back()->Slider1();
    }
    testwin::SliderWindow& LastWindow() { return *windows.back(); }
    void TearDown() override {
        for (auto& w : windows) w->Close();
    }

    fw::system::ScopedScriptedServices services;
    std::vector<fw::Ref<testwin::SliderWindow>> windows;
};
