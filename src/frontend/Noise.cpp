/*
 * Both noise functions sample gradient noise that wraps at a given period, and tiledFbm layers
 * tiledPerlin, doubling coordinates and period together so each octave still tiles.
 */
#include "frontend/Noise.h"

#include <stb_perlin.h>  // stb_perlin_noise3_seed: gradient noise with wrapping

namespace castelli {

float tiledPerlin(float x, float y, int period, std::uint32_t seed) {
    // The z coordinate picks a slice, so every seed gives a different pattern.
    const float z = float(seed % 251u) * 0.37f;
    return stb_perlin_noise3_seed(x, y, z, period, period, 0, int(seed & 0xff));
}

float tiledFbm(float x, float y, int period, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    // Layers past a period of 256 are dropped: from 64, only 64, 128 and 256 are summed, and norm
    // counts just those.
    for (int i = 0; i < octaves && period <= 256; ++i) {
        sum += amplitude * tiledPerlin(x, y, period, seed + std::uint32_t(i) * 17u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
    }
    return norm > 0.0f ? sum / norm : 0.0f;
}

float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, so the result never rounds up to 1.
    return float(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace castelli
