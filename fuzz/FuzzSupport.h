// What the fuzz targets share: a quiet log, a scratch folder of their own, and a check that
// every line number a reader reports lies in the text it read.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace castelli::fuzz {

/// Warnings are what a damaged input is expected to give; they would only slow the run.
inline void quietLog() {
    setLogSink([](LogLevel, std::string_view) {});
}

/// A folder for this process alone, on a memory file system where there is one (writes are
/// flushed to disk at every preference change), made once and emptied at exit.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("castelli-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        static const std::filesystem::path removeAtExit = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return made;
    }();
    return dir;
}

/// Lines in `text`, as a reader counts them (a text without a line break has one).
inline int lineCount(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

/// Stops the run when `line` is not a line of a text of `lines` lines (0 allowed if `none`).
inline void expectLine(int line, int lines, bool noneAllowed = false) {
    if (line == 0 && noneAllowed) return;
    if (line < 1 || line > lines) std::abort();
}

}  // namespace castelli::fuzz
