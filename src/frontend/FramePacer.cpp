#include "frontend/FramePacer.h"

#include <algorithm>

namespace castelli {

FramePacer::FramePacer(double targetFps, bool vsyncOn)
    : frameSeconds_(1.0 / std::max(targetFps, 1.0)), pacing_(!vsyncOn) {}

std::chrono::duration<double> FramePacer::afterSwap(std::chrono::duration<double> swapTime,
                                                    std::chrono::duration<double> frameTime) {
    // The first 30 frames decide: a swap that waits for the display takes a good part of
    // a frame on most of them; one that never does is not synchronised.
    constexpr int kWatched = 30;
    if (!pacing_ && observed_ < kWatched) {
        ++observed_;
        if (swapTime.count() < frameSeconds_ * 0.15) ++quickSwaps_;
        if (observed_ == kWatched && quickSwaps_ > kWatched * 8 / 10) pacing_ = true;
    }
    if (!pacing_) return std::chrono::duration<double>(0.0);
    return std::chrono::duration<double>(std::max(0.0, frameSeconds_ - frameTime.count()));
}

}  // namespace castelli
