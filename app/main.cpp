/*
 * Program entry point; hands the arguments to RunProgram and returns its exit status.
 */
#include "app/Startup.h"

int main(int argc, char** argv) {
    return strobelle::RunProgram(argc, argv);
}
