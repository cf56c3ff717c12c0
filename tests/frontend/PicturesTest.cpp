/*
 * Checks the pictures the program paints itself by sampling single pixels at chosen points instead
 * of comparing whole images. paint() returns one picture by name straight from an atlas that has
 * not been built. The tests of the packed atlas follow a fixed order: add pictures, build, then
 * look entries up and use their texture coordinates to find the pixels in the shared image.
 */
#include "frontend/Pictures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/Log.h"

namespace castelli {
namespace {

struct Rgba {
    int r, g, b, a;
};

// Takes u and v from 0 to 1, counted from the top left, so tests do not depend on a picture's
// resolution. The minimum keeps u = 1 inside: at a width of 90 it would otherwise give column 90,
// one past the last.
Rgba pixel(const ImageRGBA& image, float u, float v) {
    const int x = std::min(int(u * float(image.width)), image.width - 1);
    const int y = std::min(int(v * float(image.height)), image.height - 1);
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

enum class Paint { Blue, White, Red };

// White is tested first and red needs little green, so the two cannot be confused. What is left
// has to be blue; the two checks report a colour that is none of the three, such as a blended
// edge, and the function still returns Blue.
Paint classify(Rgba c) {
    if (c.r > 200 && c.g > 200 && c.b > 200) return Paint::White;
    if (c.r > 150 && c.g < 60) return Paint::Red;
    EXPECT_LT(c.r, 40);
    EXPECT_GT(c.b, 80);
    return Paint::Blue;
}

const char* name(Paint p) {
    return p == Paint::Blue ? "blue" : p == Paint::White ? "white" : "red";
}

}  // namespace

TEST(Pictures, TheItalianFlagHasItsThreeBands) {
    const ImageRGBA flag = PictureAtlas().paint("flag_it");
    // A ratio of 3 to 2, written as products so that integer division cannot hide an odd pixel.
    ASSERT_EQ(flag.width * 2, flag.height * 3);
    // The middles of three equal bands lie at 1/6, 3/6 and 5/6 of the width.
    const Rgba green = pixel(flag, 1.0f / 6, 0.5f), white = pixel(flag, 0.5f, 0.5f),
               red = pixel(flag, 5.0f / 6, 0.5f);
    EXPECT_TRUE(green.g > 100 && green.r < 40 && green.b < 100);
    EXPECT_TRUE(white.r > 230 && white.g > 230 && white.b > 230);
    EXPECT_TRUE(red.r > 180 && red.g < 60 && red.b < 60);
    EXPECT_EQ(pixel(flag, 0.0f, 0.0f).a, 255);  // opaque to the corners
}

// Points on the flag's 60 x 30 construction grid, and the colour each must have. The red
// diagonals are counterchanged: in the hoist (left) half they lie below the centre line of
// the white diagonal, in the fly half above it.
TEST(Pictures, TheUnionJackIsDrawnOnItsConstructionGrid) {
    const ImageRGBA flag = PictureAtlas().paint("flag_uk");
    ASSERT_EQ(flag.width, flag.height * 2);
    // With y growing downwards, the diagonal from the top left runs along (2, 1), and (-1, 2) is
    // at right angles to it because -2 + 2 = 0. Being normalised, a multiple of it is a distance
    // from the diagonal in grid units.
    const glm::vec2 n1 = glm::normalize(glm::vec2(-1, 2));  // below the diagonal from the top left
    const glm::vec2 n2 =
        glm::normalize(glm::vec2(1, 2));  // below the diagonal from the bottom left
    const glm::vec2 topLeft{12, 6}, bottomLeft{12, 24}, topRight{48, 6},
        bottomRight{48, 24};  // on the diagonals
    struct Row {
        const char* where;
        glm::vec2 at;
        Paint expected;
    };
    // Points 1, 2.5 and 4 units off a diagonal probe its red, its white and the field. In the
    // upper hoist, going down meets red, narrow white and blue, while going up is still white at
    // 2.5. The fly half has the sides exchanged, so a flag drawn with plain mirror symmetry would
    // fail.
    const Row rows[] = {
        {"centre", {30, 15}, Paint::Red},
        {"cross arm", {5, 15}, Paint::Red},
        {"cross border", {5, 15 + 4}, Paint::White},
        {"field", {2, 8}, Paint::Blue},
        {"field near the fly edge", {58, 22}, Paint::Blue},
        {"upper hoist, just below the line", topLeft + n1 * 1.0f, Paint::Red},
        {"upper hoist, just above the line", topLeft - n1 * 1.0f, Paint::White},
        {"upper hoist, broad white", topLeft - n1 * 2.5f, Paint::White},
        {"upper hoist, narrow white", topLeft + n1 * 2.5f, Paint::White},
        {"upper hoist, beyond the white", topLeft + n1 * 4.0f, Paint::Blue},
        {"lower hoist, just below the line", bottomLeft + n2 * 1.0f, Paint::Red},
        {"lower hoist, just above the line", bottomLeft - n2 * 1.0f, Paint::White},
        {"upper fly, just above the line", topRight - n2 * 1.0f, Paint::Red},
        {"upper fly, just below the line", topRight + n2 * 1.0f, Paint::White},
        {"lower fly, just above the line", bottomRight - n1 * 1.0f, Paint::Red},
        {"lower fly, just below the line", bottomRight + n1 * 1.0f, Paint::White},
        {"lower fly, beyond the white", bottomRight - n1 * 4.0f, Paint::Blue},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        // Dividing by the grid size gives the fractions pixel() expects.
        const Paint found = classify(pixel(flag, r.at.x / 60.0f, r.at.y / 30.0f));
        EXPECT_EQ(found, r.expected) << r.where << ": found " << name(found);
    }
}

TEST(Pictures, HeartsFullAndLostDiffer) {
    const PictureAtlas atlas;
    const ImageRGBA heart = atlas.paint("heart"), lost = atlas.paint("heart_lost");
    const Rgba full = pixel(heart, 0.5f, 0.55f);
    EXPECT_GT(full.r, 150);
    EXPECT_LT(full.g, 60);
    EXPECT_EQ(full.a, 255);
    EXPECT_EQ(pixel(heart, 0.02f, 0.98f).a, 0);  // transparent around it
    const Rgba grey = pixel(lost, 0.3f, 0.55f);
    // In a grey the channels are nearly equal, whereas the red of a full heart would stand far
    // above its blue.
    EXPECT_LT(std::abs(grey.r - grey.b), 40);  // grey, not red
    EXPECT_GT(grey.a, 150);
}

TEST(Pictures, TheRegistryPacksEveryPictureAndWarnsOnceForUnknownNames) {
    PictureAtlas atlas;
    // A shape function that is negative everywhere counts as inside everywhere, so the whole 10 x
    // 20 picture becomes red.
    atlas.add("test_square", 10, 20, [](PictureCanvas& c) {
        c.fill([](glm::vec2) { return -1.0f; }, glm::vec4(1, 0, 0, 1));
    });
    atlas.build();
    for (const char* n : {"flag_it", "flag_uk", "heart", "heart_lost", "stick_base", "stick_knob",
                          "gear", "back", "help", "loading", "button", "white", "test_square"}) {
        const PictureEntry* e = atlas.find(n);
        ASSERT_NE(e, nullptr) << n;
        // Coordinates must stay within the atlas and enclose some area, with the smaller corner
        // first.
        EXPECT_TRUE(e->u0 >= 0 && e->v0 >= 0 && e->u1 <= 1 && e->v1 <= 1 && e->u0 < e->u1 &&
                    e->v0 < e->v1)
            << n;
    }
    const PictureEntry* square = atlas.find("test_square");
    EXPECT_EQ(square->width, 10);
    EXPECT_EQ(square->height, 20);
    // The packed pixels are the painted ones.
    const int x = int(std::lround((square->u0 + square->u1) * 0.5f * float(atlas.image().width)));
    const int y = int(std::lround((square->v0 + square->v1) * 0.5f * float(atlas.image().height)));
    // x and y are the centre of the square's entry in atlas pixels, clear of its edges and of any
    // neighbour.
    EXPECT_EQ(atlas.image().at(x, y)[0], 255);
    EXPECT_EQ(atlas.image().at(x, y)[1], 0);

    int warnings = 0;
    // The sink captures a local counter by reference, so it must be replaced before this test
    // returns.
    setLogSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_EQ(atlas.find("Bisaccia_castle"), nullptr);
    const PictureEntry& plain = atlas.findOrPlain("Bisaccia_castle");
    atlas.findOrPlain("Bisaccia_castle");
    setLogSink({});
    // An unknown name yields the plain picture's own entry, so the caller gets something it can
    // draw instead of null.
    EXPECT_EQ(&plain, atlas.find(kPlainPicture));
    // Three lookups of the same missing name, one by find() and two by findOrPlain(), may warn
    // only once between them.
    EXPECT_EQ(warnings, 1);
}

TEST(Pictures, NineSliceCornersAreBoundedByTheirPicture) {
    PictureAtlas atlas;
    // The 500 asks for corners far larger than the picture. The shorter side is 20, so 20 / 2 = 10
    // is what remains. Nothing is painted, since only the entry's measurements are read.
    atlas.add(
        "wide", 40, 20, [](PictureCanvas&) {}, 500);
    atlas.build();
    EXPECT_EQ(atlas.find("wide")->slice, 10);  // half the shorter side at most
    EXPECT_EQ(atlas.find("button")->slice, 40);
}

}  // namespace castelli
