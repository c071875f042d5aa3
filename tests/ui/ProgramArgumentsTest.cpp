// The framework starts Qt itself here: no Qt application exists before RuntimeInit.
#include "framework/ui/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(RuntimeInit, handsQtOnlyTheProgramsNameWhileQtsEnvironmentStillApplies) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    char name[] = "strobelle";
    char reverse[] = "-reverse";
    char platform[] = "-platform";
    char minimal[] = "minimal";
    char* argv[] = {name, reverse, platform, minimal, nullptr};

    fw::RuntimeInit(4, argv);

    EXPECT_FALSE(QGuiApplication::isRightToLeft()) << "-reverse mirrors the windows";
    // The platform comes from QT_QPA_PLATFORM, as the tests set it, not from the command line.
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), "offscreen");
    EXPECT_EQ(QCoreApplication::arguments().join(QLatin1Char(' ')).toStdString(), "strobelle");
    EXPECT_STREQ(argv[1], "-reverse") << "the command line is left as it was";
    EXPECT_EQ(fw::RuntimeExit(), 0);
}

}  // namespace
