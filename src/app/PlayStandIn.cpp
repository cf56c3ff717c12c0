// Stand-ins for the window commands in a build without the frontend.
#include <iostream>

#include "app/Play.h"

#ifndef CASTELLI_HAS_FRONTEND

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
