// The two commands that need a window: playing the game and rendering a script's last frame.
//
// The frontend (SDL2 and OpenGL) defines these; a build without it gets stand-ins that say so.
// Both are called after main has set the data directory, the assets folder, the seeds and made
// the engine (`engine()`), so they only open the window and drive frames
// (WindowCommands.cpp). A screenshot runs its script headless with
// `runScriptFile` (ScriptRunner.h) on a screen of the picture's size, then draws the engine's
// state once: the last frame, as a window would have shown it. It keeps the runner's exit code.
#pragma once

#include <filesystem>

namespace castelli {

/// How the game window opens.
struct PlayOptions {
    bool fullscreen = false;  ///< cover the whole screen (the size is then the desktop's)
    int width = 1280;         ///< window width in pixels
    int height = 720;         ///< window height in pixels
    int frames = 0;           ///< frames to show before quitting (0: until the player quits)
    /// A script whose input plays the game in the window instead of the player's (empty: the
    /// player plays); its frames are the headless ones of 1/60 s, each drawn and shown.
    std::filesystem::path script;
    /// A file that gets one line per frame: frame number, seconds since the start, the frame's
    /// length in milliseconds and the resident memory in kilobytes (empty: no log).
    std::filesystem::path frameLog;
};

/// What `castelli screenshot` renders and where it writes it.
struct ScreenshotOptions {
    std::filesystem::path script;  ///< the script to run, as given on the command line
    std::filesystem::path output;  ///< the PNG file to write
    int width = 1280;              ///< frame width in pixels
    int height = 720;              ///< frame height in pixels
};

/// Plays the game in a window until the player quits; the process exit code.
int runWindowed(const PlayOptions& options);
/// Runs the script with the renderer and writes its last frame as PNG; exit 0 / 1 / 2 as for
/// `castelli run`, 2 also when the picture cannot be written.
int runScreenshot(const ScreenshotOptions& options);

}  // namespace castelli
