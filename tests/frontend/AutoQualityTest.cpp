#include "frontend/AutoQuality.h"

#include <gtest/gtest.h>

namespace castelli {

TEST(AutoQuality, PicksTheBestQualityThatKeepsUpWithThirtyFrames) {
    const struct {
        double mean;
        Quality measured;
        Quality expected;
    } cases[] = {
        {0.010, Quality::Medium, Quality::High},  // a GPU: far below the target
        {0.016, Quality::Medium, Quality::High},  // high would take twice: 32 ms
        {0.020, Quality::Medium, Quality::Medium},
        {0.033, Quality::Medium, Quality::Medium},
        {0.040, Quality::Medium, Quality::Low},
        {0.500, Quality::Medium, Quality::Low},  // nothing keeps up: the cheapest
        {0.030, Quality::High, Quality::High},
        {0.060, Quality::High, Quality::Medium},
        {0.019, Quality::Low, Quality::Medium},
    };
    for (const auto& c : cases) EXPECT_EQ(qualityFor(c.mean, c.measured), c.expected) << c.mean;
}

TEST(AutoQuality, MeasuresOnlyAfterTheFirstFrames) {
    AutoQuality automatic;
    // Slow first frames (shaders being compiled) do not count.
    for (int i = 0; i < AutoQuality::kSkipped; ++i) automatic.addFrame(1.0, Quality::Medium);
    for (int i = 0; i < AutoQuality::kMeasured - 1; ++i) automatic.addFrame(0.01, Quality::Medium);
    EXPECT_TRUE(automatic.measuring());
    automatic.addFrame(0.01, Quality::Medium);
    EXPECT_FALSE(automatic.measuring());
    EXPECT_EQ(automatic.chosen(), Quality::High);
    automatic.addFrame(5.0, Quality::High);  // the pick stays
    EXPECT_EQ(automatic.chosen(), Quality::High);
}

}  // namespace castelli
