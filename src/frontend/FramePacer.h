// Keeps the frame rate near 60 when the swap does not wait for the display.
//
// With vsync the swap itself paces the loop. Some drivers accept vsync and ignore it (a
// virtual display, a minimised window), and some refuse it; the pacer watches how long
// the swaps take and, when they return at once, sleeps out the rest of each frame.
#pragma once

#include <chrono>

namespace castelli {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    /// A pacer aiming at `targetFps`; `vsyncOn` says whether the driver accepted vsync.
    explicit FramePacer(double targetFps = 60.0, bool vsyncOn = true);

    /// Called after each swap with the time the swap took and the whole frame took.
    /// Returns how long to sleep before starting the next frame.
    std::chrono::duration<double> afterSwap(std::chrono::duration<double> swapTime,
                                            std::chrono::duration<double> frameTime);
    /// Whether the pacer sleeps (vsync refused, or found not to wait).
    bool pacing() const { return pacing_; }

  private:
    double frameSeconds_;
    bool pacing_;
    int quickSwaps_ = 0;
    int observed_ = 0;
};

}  // namespace castelli
