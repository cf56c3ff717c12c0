/*
 * Turns each frameDone() call into one text line, using clock readings kept from the constructor
 * and from the call before. When no file is open, the call returns at once and counts nothing.
 */
#include "frontend/FrameLog.h"

#include <unistd.h>

#include <cstdio>

#include "platform/Log.h"

namespace castelli {

long residentMemoryKb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long total = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &total, &resident);
    std::fclose(statm);
    // The second field of statm counts pages, not bytes: with 4096-byte pages, 500 resident pages
    // give 500 * 4 = 2000.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

FrameLog::FrameLog(const std::filesystem::path& path)
    : start_(Clock::now()), last_(start_), flushed_(start_) {
    if (path.empty()) return;
    out_.open(path, std::ios::trunc);
    if (!out_)
        logWarning("WINDOW", "cannot write the frame log " + path.string());
    else
        out_ << "# frame seconds frame_ms resident_kb\n";
}

void FrameLog::frameDone() {
    if (!out_.is_open()) return;
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    // Frame 0 takes a reading too, so the first lines already carry a value.
    if (frames_ % 30 == 0) residentKb_ = residentMemoryKb();
    char line[96];
    std::snprintf(line, sizeof line, "%lld %.3f %.2f %ld\n", static_cast<long long>(frames_),
                  std::chrono::duration<double>(now - start_).count(), ms, residentKb_);
    out_ << line;
    ++frames_;
    if (now - flushed_ >= std::chrono::seconds(1)) {
        out_.flush();
        flushed_ = now;
    }
}

}  // namespace castelli
