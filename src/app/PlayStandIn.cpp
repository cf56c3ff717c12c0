// Stand-ins for the window commands in a build without the frontend, whose window commands
// define CASTELLI_WINDOW_COMMANDS.
#include <iostream>

#include "frontend/WindowCommands.h"

#ifndef CASTELLI_WINDOW_COMMANDS

namespace castelli {

int runWindowed(const PlayOptions&) {
    std::cerr << "castelli: the game window is not built in this build (no frontend)\n";
    return 1;
}

int runScreenshot(const ScreenshotOptions&) {
    std::cerr << "castelli: screenshots need the renderer, which is not built in this build\n";
    return 1;
}

}  // namespace castelli

#endif
