/*
 * Generates the material textures at a small size and judges them by statistics, as there are no
 * reference pictures to compare with. The mean colour stands for the hue, the spread of brightness
 * shows that there is a pattern, and the step between the opposite edges is measured against steps
 * inside the image to find a seam. A second test takes the material names to their values and
 * back.
 */
#include "frontend/ProceduralTextures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace castelli {
namespace {

struct Stats {
    double r = 0, g = 0, b = 0, spread = 0;
};

// Means are on the 0 to 255 scale and alpha is left out. The spread is the standard deviation of
// the pixels' grey level: half at 100 and half at 104 give 10408 - 102 * 102 = 4, so a spread of
// 2.
Stats stats(const ImageRGBA& image) {
    Stats s;
    const double n = double(image.width) * image.height;
    double sum2 = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        s.r += image.pixels[i];
        s.g += image.pixels[i + 1];
        s.b += image.pixels[i + 2];
        const double l = (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2]) / 3.0;
        sum2 += l * l;
    }
    s.r /= n;
    s.g /= n;
    s.b /= n;
    const double mean = (s.r + s.g + s.b) / 3.0;
    // Rounding can take the variance of a flat image just below zero, and the root would then be
    // NaN.
    s.spread = std::sqrt(std::max(sum2 / n - mean * mean, 0.0));
    return s;
}

// Mean colour difference between neighbouring columns: across the wrap (last to first)
// and inside the image. A seam makes the first much larger than the second.
double columnStep(const ImageRGBA& image, int a, int b) {
    double d = 0;
    for (int y = 0; y < image.height; ++y)
        for (int c = 0; c < 4; ++c) d += std::abs(int(image.at(a, y)[c]) - int(image.at(b, y)[c]));
    return d / image.height;
}

double rowStep(const ImageRGBA& image, int a, int b) {
    double d = 0;
    for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 4; ++c) d += std::abs(int(image.at(x, a)[c]) - int(image.at(x, b)[c]));
    return d / image.width;
}

}  // namespace

TEST(ProceduralTextures, EachMaterialTilesSeamlesslyAndLooksItsPart) {
    struct Row {
        Material material;
        bool (*hue)(const Stats&);
    };
    const Row rows[] = {
        {Material::Stone,
         [](const Stats& s) { return std::abs(s.r - s.b) < 40 && s.r > 60; }},  // grey-beige
        {Material::Brick,
         [](const Stats& s) { return s.r > s.g + 30 && s.r > s.b + 40; }},  // red-brown
        {Material::Wood,
         [](const Stats& s) { return s.r > s.g && s.g > s.b && s.r < 170; }},     // brown
        {Material::Metal, [](const Stats& s) { return s.r < 110 && s.b > 40; }},  // dark iron
        {Material::Gold,
         [](const Stats& s) { return s.r > 180 && s.g > 120 && s.b < s.g - 40; }},  // warm yellow
    };
    constexpr int kSize = 128;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(materialLook(r.material).name));
        const ImageRGBA image = makeMaterialTexture(r.material, kSize, 7);
        // The steps below read column kSize - 1, so a wrong width has to stop the test here.
        ASSERT_EQ(image.width, kSize);
        const Stats s = stats(image);
        EXPECT_TRUE(r.hue(s)) << "mean " << s.r << " " << s.g << " " << s.b;
        EXPECT_GT(s.spread, 2.0) << "a flat texture";
        // Seamless both ways: the wrap step is no larger than a typical step inside.
        double inside = 0;
        for (int x = 1; x < kSize; x += 7) inside += columnStep(image, x - 1, x);
        // x takes 1, 8, ... 127, which is 127 / 7 + 1 = 19 pairs of columns.
        inside /= double((kSize - 1) / 7 + 1);
        // The added 4 keeps a very smooth texture from failing on noise: an inside step of 2
        // allows 9 at the wrap.
        EXPECT_LT(columnStep(image, kSize - 1, 0), inside * 2.5 + 4.0);
        double insideRows = 0;
        for (int y = 1; y < kSize; y += 7) insideRows += rowStep(image, y - 1, y);
        insideRows /= double((kSize - 1) / 7 + 1);
        EXPECT_LT(rowStep(image, kSize - 1, 0), insideRows * 2.5 + 4.0);
        // The same seed gives the same pixels; another seed other ones.
        EXPECT_EQ(makeMaterialTexture(r.material, kSize, 7).pixels, image.pixels);
        EXPECT_NE(makeMaterialTexture(r.material, kSize, 8).pixels, image.pixels);
    }
    EXPECT_TRUE(makeMaterialTexture(Material::Plain, kSize).empty());
    EXPECT_TRUE(makeMaterialTexture(Material::Flame, kSize).empty());
}

TEST(Materials, NamesRoundTrip) {
    // The cast relies on the materials being numbered from 0 without gaps.
    for (int m = 0; m < kMaterialCount; ++m)
        EXPECT_EQ(materialByName(materialLook(Material(m)).name), Material(m));
    // The lookup minds the case: scenes write "stone".
    EXPECT_FALSE(materialByName("Stone").has_value());
    EXPECT_FALSE(materialByName("marble").has_value());
}

}  // namespace castelli
