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
const std::array<std::uint8_t, 256>& shuffle() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        Random random(0x5eed1e5u);
        for (int i = 255; i > 0; --i) {
            std::swap(t[static_cast<std::size_t>(i)],
                      t[static_cast<std::size_t>(random.range(0, i + 1))]);
        }
        return t;
    }();
    return table;
}

int hashOf(int x, int y) {
    const auto& p = shuffle();
    return p[static_cast<std::size_t>((p[static_cast<std::size_t>(x & 255)] + y) & 255)];
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of the offset with one of eight unit-length gradient directions.
float gradient(int hash, float dx, float dy) {
    constexpr float k = 0.70710678f;
    switch (hash & 7) {
        case 0:
            return dx;
        case 1:
            return -dx;
        case 2:
            return dy;
        case 3:
            return -dy;
        case 4:
            return k * (dx + dy);
        case 5:
            return k * (dx - dy);
        case 6:
            return k * (-dx + dy);
        default:
            return k * (-dx - dy);
    }
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Whole cells wrap at 256, so large inputs keep their fraction.
    const int ix = static_cast<int>(std::fmod(fx, 256.0f)) & 255;
    const int iy = static_cast<int>(std::fmod(fy, 256.0f)) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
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
