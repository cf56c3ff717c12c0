/*
 * Computes material textures pixel by pixel from noise and hashes. makeMaterialTexture picks the
 * generator: stone and brick each fill a Masonry description and share makeMasonry, while wood,
 * metal and gold run loops of their own. In makeMasonry the courses are laid out first; a pixel
 * then finds its row, gets its block and joint distance from locate, and blends mortar into block
 * by that distance. The generators pass colour and height to put, which packs them into one RGBA
 * pixel. No state is kept between calls.
 */
#include "frontend/ProceduralTextures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/Noise.h"

namespace castelli {
namespace {

struct Rgb {
    float r, g, b;
};

// t is not clamped: a value below 0 or above 1 runs past a or b instead of stopping there.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}

// The two edges must differ, because their difference is the divisor. Outside them the result
// stays at 0 or 1, and the slope is zero at both ends, so blends start and stop without a visible
// line.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void put(ImageRGBA& image, int x, int y, Rgb c, float height) {
    std::uint8_t* p = image.at(x, y);
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(height);
}

// A course of blocks: the joints of one row, in tile units, first at 0 and last at 1.
struct Course {
    // Five joints bound at most four blocks, so blocksPerRow cannot go above 4 without enlarging
    // this array; brick already fills it.
    std::array<float, 5> joints{};
    int blocks = 0;
};

Course makeCourse(int row, int blocks, float jitter, float shift, std::uint32_t seed) {
    Course c;
    c.blocks = blocks;
    for (int i = 0; i <= blocks; ++i) {
        float j = float(i) / float(blocks);
        // The outer joints stay at exactly 0 and 1 so that the course closes on itself. With a
        // hash from 0 to 1, an inner joint moves by at most half of jitter: at 0.7 that is 0.35 of
        // a block length, so two neighbours stay at least 0.3 apart and in order.
        if (i > 0 && i < blocks) j += (hash01(row, i, seed) - 0.5f) * jitter / float(blocks);
        c.joints[std::size_t(i)] = j;
    }
    // The whole course slides sideways so the joints of neighbouring rows do not line up;
    // the slide wraps, so the tile still repeats.
    for (int i = 0; i <= blocks; ++i) c.joints[std::size_t(i)] += shift;
    return c;
}

// Where u falls in the course: block index and distance to the nearest joint (tile units).
void locate(const Course& c, float u, int& block, float& edge) {
    // After the slide a course covers shift to 1 + shift, so a u below shift is found in the copy
    // moved by -1. With shift 0.125, u = 0.05 falls in the last block of that copy.
    for (int wrap = -1; wrap <= 1; ++wrap) {
        for (int i = 0; i < c.blocks; ++i) {
            const float a = c.joints[std::size_t(i)] + float(wrap);
            const float b = c.joints[std::size_t(i) + 1] + float(wrap);
            if (u >= a && u < b) {
                // The modulo gives a block cut by the tile's edge the same index on both sides,
                // and so the same tone.
                block = (i + c.blocks * (wrap + 1)) % c.blocks;
                edge = std::min(u - a, b - u);
                return;
            }
        }
    }
    // Reached if rounding leaves a hair's gap between two copies of the course; distance 0 treats
    // the pixel as lying on a joint.
    block = 0;
    edge = 0.0f;
}

// Masonry shared by stone and brick: rows of blocks with joints of width `joint`.
struct Masonry {
    int rows;
    int blocksPerRow;
    float jitter;  // how uneven the block lengths are
    float joint;   // joint half-width, tile units
    float chip;    // how much noise eats into the block edges
    Rgb blockA, blockB, mortar;
    float grain;  // surface noise on the blocks
};

ImageRGBA makeMasonry(int size, std::uint32_t seed, const Masonry& m) {
    ImageRGBA image(size, size);
    std::vector<Course> courses;
    for (int r = 0; r < m.rows; ++r) {
        // Odd rows slide by half a block. Both callers use an even row count, so the alternation
        // also holds where the last row meets the first of the next tile. Uneven masonry adds a
        // random slide of its own per row.
        const float shift = (r % 2 == 1 ? 0.5f : 0.0f) / float(m.blocksPerRow) +
                            (m.jitter > 0.0f ? hash01(r, 99, seed) * 0.3f : 0.0f);
        courses.push_back(makeCourse(r, m.blocksPerRow, m.jitter, shift, seed));
    }
    const float rowHeight = 1.0f / float(m.rows);
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        // The clamp keeps a rounded-up quotient in the bottom row from indexing past the last
        // course.
        const int row = std::min(int(v / rowHeight), m.rows - 1);
        const float rowEdge = std::min(v - float(row) * rowHeight, float(row + 1) * rowHeight - v);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            int block = 0;
            float colEdge = 0.0f;
            locate(courses[std::size_t(row)], u, block, colEdge);
            // The coordinate scale matches the period argument (16 and 16), so the noise meets
            // itself at the tile's edges; change them together. The differing seed offsets keep
            // the noise layers from showing the same pattern.
            const float wobble = tiledFbm(u * 16.0f, v * 16.0f, 16, 3, 0.5f, seed + 11u);
            const float edge = std::min(rowEdge, colEdge) + wobble * m.chip;
            // For stone, with joint 0.008, this rises from 0.0048 to 0.0128: at edge 0.008, t is
            // 0.4 and the pixel is about 35% block.
            const float inBlock = smoothstep(m.joint * 0.6f, m.joint * 1.6f, edge);

            // Hashed from row and block rather than position, so a whole block shares one base
            // tone.
            const float tone = hash01(row, block, seed + 5u);
            const float surface = tiledFbm(u * 8.0f, v * 8.0f, 8, 5, 0.55f, seed + 23u);
            const float fine = tiledPerlin(u * 64.0f, v * 64.0f, 64, seed + 31u);
            Rgb stone = mix(m.blockA, m.blockB, tone);
            stone = scale(stone, 0.86f + m.grain * surface + 0.06f * fine);
            // Darker grime towards the joints.
            stone = scale(stone, 0.78f + 0.22f * smoothstep(m.joint, m.joint * 5.0f, edge));

            const float mortarNoise = tiledFbm(u * 32.0f, v * 32.0f, 32, 2, 0.5f, seed + 41u);
            const Rgb mortar = scale(m.mortar, 0.85f + 0.2f * mortarNoise);
            const Rgb colour = mix(mortar, stone, inBlock);

            const float bevel = smoothstep(m.joint, m.joint * 4.0f, edge);
            // Mortar lies at 0.12. A block's interior reaches 0.92 before surface noise, and the
            // bevel, still rising at four joint widths, rounds its shoulders.
            const float height = 0.12f + inBlock * (0.45f + 0.35f * bevel + 0.12f * surface);
            put(image, x, y, colour, height);
        }
    }
    return image;
}

}  // namespace

ImageRGBA makeStoneTexture(int size, std::uint32_t seed) {
    Masonry m{};
    m.rows = 4;
    m.blocksPerRow = 3;
    m.jitter = 0.7f;
    m.joint = 0.008f;
    m.chip = 0.012f;
    m.blockA = {0.50f, 0.47f, 0.42f};
    m.blockB = {0.64f, 0.60f, 0.53f};
    m.mortar = {0.26f, 0.24f, 0.22f};
    m.grain = 0.30f;
    return makeMasonry(size, seed, m);
}

ImageRGBA makeBrickTexture(int size, std::uint32_t seed) {
    Masonry m{};
    m.rows = 8;
    m.blocksPerRow = 4;
    m.jitter = 0.0f;
    m.joint = 0.007f;
    m.chip = 0.004f;
    m.blockA = {0.46f, 0.25f, 0.18f};
    m.blockB = {0.60f, 0.35f, 0.25f};
    m.mortar = {0.58f, 0.55f, 0.50f};
    m.grain = 0.22f;
    return makeMasonry(size, seed, m);
}

// Planks run along v and are split across u, so the tile's left and right edges fall in a dark
// gap.
ImageRGBA makeWoodTexture(int size, std::uint32_t seed) {
    ImageRGBA image(size, size);
    constexpr int kPlanks = 4;
    const Rgb light{0.55f, 0.36f, 0.20f};
    const Rgb dark{0.30f, 0.18f, 0.09f};
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const int plank = std::min(int(u * kPlanks), kPlanks - 1);
            const float inPlank = u * kPlanks - float(plank);
            // The gap takes 3% of a plank on either side: at inPlank 0.015 it is 0.5, which scales
            // the colour by 0.675 below.
            const float gap = smoothstep(0.0f, 0.03f, std::min(inPlank, 1.0f - inPlank));
            // Grain: stretched noise along the plank, bent by a slower noise into rings.
            const float bend =
                tiledFbm(u * 4.0f, v * 2.0f, 2, 3, 0.5f, seed + std::uint32_t(plank));
            // Nine half-waves cross a plank before bending. The hashed phase and the seed of bend,
            // which includes the plank number, keep neighbouring planks from sharing a pattern.
            const float rings =
                0.5f +
                0.5f * std::sin((inPlank * 9.0f + bend * 5.0f + hash01(plank, 0, seed) * 6.28f) *
                                3.1416f);
            const float streak = tiledFbm(u * 32.0f, v * 2.0f, 2, 4, 0.6f, seed + 50u);
            Rgb c = mix(dark, light, 0.35f + 0.45f * rings + 0.2f * streak);
            c = scale(c, 0.85f + 0.25f * hash01(plank, 1, seed));
            c = scale(c, 0.35f + 0.65f * gap);
            put(image, x, y, c, 0.2f + 0.6f * gap + 0.1f * rings);
        }
    }
    return image;
}

ImageRGBA makeMetalTexture(int size, std::uint32_t seed) {
    ImageRGBA image(size, size);
    const Rgb iron{0.30f, 0.31f, 0.33f};
    const Rgb rust{0.42f, 0.22f, 0.10f};
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            // Noise that changes slowly along u and quickly along v draws out into brush lines
            // along u.
            const float brushed = tiledFbm(u * 2.0f, v * 64.0f, 2, 3, 0.5f, seed);
            const float blotch = tiledFbm(u * 4.0f, v * 4.0f, 4, 5, 0.6f, seed + 3u);
            // Blotches below 0.15 leave bare iron. At 0.30 rustAmount is 0.5, giving a 40% rust
            // mix and lowering the height by 0.1.
            const float rustAmount = smoothstep(0.15f, 0.45f, blotch);
            Rgb c = scale(iron, 0.9f + 0.18f * brushed);
            c = mix(c, rust, rustAmount * 0.8f);
            put(image, x, y, c, 0.5f + 0.1f * brushed - 0.2f * rustAmount);
        }
    }
    return image;
}

ImageRGBA makeGoldTexture(int size, std::uint32_t seed) {
    ImageRGBA image(size, size);
    const Rgb gold{1.0f, 0.82f, 0.42f};
    const Rgb deep{0.78f, 0.56f, 0.22f};
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            // One noise value drives both colour and height, so the dents are also the darker
            // spots.
            const float hammer = tiledFbm(u * 8.0f, v * 8.0f, 8, 3, 0.5f, seed);
            const Rgb c = mix(deep, gold, 0.7f + 0.3f * hammer);
            put(image, x, y, c, 0.5f + 0.2f * hammer);
        }
    }
    return image;
}

ImageRGBA makeMaterialTexture(Material material, int size, std::uint32_t seed) {
    switch (material) {
        case Material::Stone:
            return makeStoneTexture(size, seed);
        case Material::Brick:
            return makeBrickTexture(size, seed);
        case Material::Wood:
            return makeWoodTexture(size, seed);
        case Material::Metal:
            return makeMetalTexture(size, seed);
        case Material::Gold:
            return makeGoldTexture(size, seed);
        // A new textured material needs its own case above, or it ends up with this empty image.
        default:
            return {};
    }
}

}  // namespace castelli
