/*
 * Checks how the 1920 x 1080 canvas is fitted into a surface of another shape, and how a window
 * size is read from text. The fit yields one scale for both axes and an offset that centres the
 * canvas; the same two values drive the mapping to the surface and back, so the tests check the
 * numbers first and then a round trip.
 */
#include "frontend/CanvasViewport.h"

#include <gtest/gtest.h>

#include "frontend/Window.h"

namespace castelli {

TEST(CanvasViewport, LetterboxesTheReferenceCanvasIntoAnyShape) {
    struct Row {
        float width, height;
        float scale, offsetX, offsetY;
    };
    // The scale is the smaller of width / 1920 and height / 1080, and the offset is half of what
    // is left over. For 1080 x 1920 the scale is 1080 / 1920 = 0.5625, the canvas becomes 607.5
    // high, and (1920 - 607.5) / 2 = 656.25.
    const Row rows[] = {
        {1920, 1080, 1.0f, 0, 0},           // the reference itself
        {1280, 720, 2.0f / 3.0f, 0, 0},     // same shape, smaller
        {2560, 1080, 1.0f, 320, 0},         // wider: bars left and right
        {1080, 1920, 0.5625f, 0, 656.25f},  // portrait: bars above and below
        {3840, 2400, 2.0f, 0, 120},         // 16:10 high density
    };
    for (const Row& r : rows) {
        const CanvasViewport v = fitCanvas(r.width, r.height);
        EXPECT_FLOAT_EQ(v.scale, r.scale) << r.width << "x" << r.height;
        EXPECT_FLOAT_EQ(v.offset.x, r.offsetX) << r.width << "x" << r.height;
        EXPECT_FLOAT_EQ(v.offset.y, r.offsetY) << r.width << "x" << r.height;
        // The canvas's corners land inside the surface and map back.
        const glm::vec2 corner = v.toSurface({1920, 1080});
        EXPECT_LE(corner.x, r.width + 1e-3f);
        EXPECT_LE(corner.y, r.height + 1e-3f);
        const glm::vec2 back = v.toCanvas(v.toSurface({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

// At scale 1 the bars are 320 wide, so surface x 100 maps to canvas x -220, outside, and 1280 maps
// to 960, the middle.
TEST(CanvasViewport, BarsAreOutsideTheCanvas) {
    const CanvasViewport v = fitCanvas(2560, 1080);
    EXPECT_FALSE(v.contains({100, 540}));
    EXPECT_TRUE(v.contains({1280, 540}));
    EXPECT_LT(v.toCanvas({100, 540}).x, 0.0f);
}

TEST(CanvasViewport, DegenerateSurfacesNeverDivideByZero) {
    for (glm::vec2 s : {glm::vec2(0, 0), glm::vec2(-5, 100), glm::vec2(100, 0)}) {
        const CanvasViewport v = fitCanvas(s.x, s.y);
        EXPECT_FLOAT_EQ(v.scale, 1.0f);
        EXPECT_FLOAT_EQ(v.offset.x, 0.0f);
    }
}

// The separator may be "x" or "X", and the whole text must match: a missing side, a stray letter,
// a sign or a third number gives no size. Sizes are bounded too: 16x16 passes, while 8x8 and
// 99999x720 do not.
TEST(WindowSize, ParsesWidthByHeight) {
    struct Row {
        const char* text;
        bool ok;
        int w, h;
    };
    const Row rows[] = {
        {"1280x720", true, 1280, 720}, {"1920X1080", true, 1920, 1080}, {"16x16", true, 16, 16},
        {"1280", false, 0, 0},         {"x720", false, 0, 0},           {"1280x", false, 0, 0},
        {"12a0x720", false, 0, 0},     {"-1280x720", false, 0, 0},      {"8x8", false, 0, 0},
        {"99999x720", false, 0, 0},    {"1280x720x3", false, 0, 0},     {"", false, 0, 0},
    };
    for (const Row& r : rows) {
        const auto size = parseWindowSize(r.text);
        // Fatal on a mismatch, so that `size` is dereferenced below only when it holds a value.
        ASSERT_EQ(size.has_value(), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(size->x, r.w);
            EXPECT_EQ(size->y, r.h);
        }
    }
}

}  // namespace castelli
