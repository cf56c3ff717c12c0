#include "player/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/Random.h"

namespace castelli {
namespace {

// A fixed shuffle of 0..255, made once from a seeded generator, so every run and machine sees
// the same noise.
struct Shuffle {
    std::array<std::uint8_t, 256> p{};
    Shuffle() {
        for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        Random random(0x5eed1e5u);
        for (int i = 255; i > 0; --i) {
            std::swap(p[static_cast<std::size_t>(i)],
                      p[static_cast<std::size_t>(random.range(0, i + 1))]);
        }
    }
};
const Shuffle kShuffle;

int hashOf(int x, int y) {
    const auto& p = kShuffle.p;
    return p[static_cast<std::size_t>((p[static_cast<std::size_t>(x & 255)] + y) & 255)];
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight unit-length gradient directions, picked by hash.
constexpr float kDiagonal = 0.70710678f;
constexpr float kGradientX[8] = {1, -1, 0, 0, kDiagonal, kDiagonal, -kDiagonal, -kDiagonal};
constexpr float kGradientY[8] = {0, 0, 1, -1, kDiagonal, -kDiagonal, kDiagonal, -kDiagonal};

float gradient(int hash, float dx, float dy) {
    const int g = hash & 7;
    return kGradientX[g] * dx + kGradientY[g] * dy;
}

/// The whole number at or below `v` (|v| < 1e6).
int floorToInt(float v) {
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

}  // namespace

float perlinNoise(float x, float y) {
    // Beyond a million the fraction is gone anyway (and the cell would not fit an int).
    constexpr float kLimit = 1.0e6f;
    if (!(std::fabs(x) < kLimit) || !(std::fabs(y) < kLimit)) return 0.5f;
    const int cx = floorToInt(x);
    const int cy = floorToInt(y);
    // Whole cells wrap at 256.
    const int ix = cx & 255;
    const int iy = cy & 255;
    const float dx = x - static_cast<float>(cx);
    const float dy = y - static_cast<float>(cy);
    const float u = fade(dx);
    const float v = fade(dy);
    const float n00 = gradient(hashOf(ix, iy), dx, dy);
    const float n10 = gradient(hashOf(ix + 1, iy), dx - 1.0f, dy);
    const float n01 = gradient(hashOf(ix, iy + 1), dx, dy - 1.0f);
    const float n11 = gradient(hashOf(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
    const float nx0 = n00 + u * (n10 - n00);
    const float nx1 = n01 + u * (n11 - n01);
    const float n = nx0 + v * (nx1 - nx0);
    // Unit gradients keep 2-D noise within about +-0.71; spread it over [0, 1].
    return std::clamp(0.5f + n * 0.70710678f, 0.0f, 1.0f);
}

}  // namespace castelli
