/*
 * Feeds the frame pacer constant swap and frame times instead of measured ones, and checks the
 * sleep it asks for after the last frame together with pacing().
 */
#include "frontend/FramePacer.h"

#include <gtest/gtest.h>

namespace castelli {
namespace {

using Seconds = std::chrono::duration<double>;

// Runs `frames` frames of `frame` seconds whose swap takes `swap`; the sleep of the last.
double run(FramePacer& pacer, int frames, double swap, double frame) {
    Seconds sleep{0};
    for (int i = 0; i < frames; ++i) sleep = pacer.afterSwap(Seconds(swap), Seconds(frame));
    return sleep.count();
}

}  // namespace

TEST(FramePacer, TrustsAVsyncThatWaits) {
    FramePacer pacer(60.0, true);
    EXPECT_EQ(run(pacer, 100, 0.012, 0.016), 0.0);
    EXPECT_FALSE(pacer.pacing());
}

TEST(FramePacer, CapsTheRateWhenTheSwapNeverWaits) {
    FramePacer pacer(60.0, true);
    EXPECT_EQ(run(pacer, 10, 0.0001, 0.004), 0.0);  // still watching
    // The pacer keeps its state between runs, so these 40 frames follow the first ten. At 60 Hz a
    // 4 ms frame leaves about 12.67 ms to sleep.
    const double sleep = run(pacer, 40, 0.0001, 0.004);
    EXPECT_TRUE(pacer.pacing());
    EXPECT_NEAR(sleep, 1.0 / 60.0 - 0.004, 1e-9);
}

TEST(FramePacer, PacesFromTheStartWithoutVsyncAndNeverSleepsASlowFrame) {
    FramePacer pacer(60.0, false);
    EXPECT_TRUE(pacer.pacing());
    EXPECT_NEAR(run(pacer, 1, 0.0, 0.010), 1.0 / 60.0 - 0.010, 1e-9);
    // 50 ms is already past the 16.67 ms budget, so the remainder would be negative and must come
    // out as zero.
    EXPECT_EQ(run(pacer, 1, 0.0, 0.050), 0.0);
}

}  // namespace castelli
