#include "framework/ui/Application.h"

#include <gtest/gtest.h>

// One Qt application for the whole test program, made by the framework.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    fw::RuntimeInit(argc, argv);
    return RUN_ALL_TESTS();
}
