// A log of the window's frames for long runs: one line a frame with its number, the seconds
// since the log began, the frame's length in milliseconds and the resident memory in kilobytes
// (read every 30 frames), flushed every second so that a run that hangs leaves its last lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace castelli {

class FrameLog {
  public:
    using Clock = std::chrono::steady_clock;

    /// Opens `path` for writing; an empty path logs nothing.
    explicit FrameLog(const std::filesystem::path& path);
    /// Whether lines are written.
    bool open() const { return out_.is_open(); }
    /// Ends the frame that began at the previous call (or at the log's start) and writes its line.
    void frameDone();

  private:
    std::ofstream out_;
    Clock::time_point start_;
    Clock::time_point last_;
    Clock::time_point flushed_;
    std::int64_t frames_ = 0;
    long residentKb_ = 0;
};

/// The process's resident memory in kilobytes (0 where it cannot be read).
long residentMemoryKb();

}  // namespace castelli
