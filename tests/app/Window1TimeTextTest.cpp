// The time text of the stretch labels and the page time stamps.
#include "Window1TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using strobelle::test::MainWindowTest;

TEST_F(MainWindowTest, timeTextWritesWholeHoursMinutesAndSecondsWithATrailingBlank) {
    struct Case {
        double seconds;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0.0, "00h 00min 00s "},
        {59.0, "00h 00min 59s "},
        {90.0, "00h 01min 30s "},
        {90.4, "00h 01min 30s "},
        {3725.0, "01h 02min 05s "},
        {3600.0, "01h 00min 00s "},
        {7200.0, "02h 00min 00s "},
        {100 * 3600.0, "100h 00min 00s "},
        {1000 * 3600.0 + 61.0, "1000h 01min 01s "},
        // A fraction of a second is dropped, also from one half on, and never carries over.
        {59.25, "00h 00min 59s "},
        {59.5, "00h 00min 59s "},
        {59 * 60 + 59.75, "00h 59min 59s "},
        {3599.999, "00h 59min 59s "},
        {0.999, "00h 00min 00s "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->CalculHMinSec(c.seconds), c.text) << c.seconds << " s";
    }
}

}  // namespace
