// Tileable noise for the procedural textures.
#pragma once

#include <cstdint>

namespace castelli {

/// Perlin noise in about [-1, 1] that repeats every `period` units along x and y (a power
/// of two from 1 to 256).
float tiledPerlin(float x, float y, int period, std::uint32_t seed);

/// Fractal sum of `octaves` tiled Perlin layers, each twice the frequency and `gain` times
/// the amplitude of the last; repeats every `period` units. Result in about [-1, 1].
float tiledFbm(float x, float y, int period, int octaves, float gain, std::uint32_t seed);

/// A hash of integer coordinates to [0, 1), the same on every machine.
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

}  // namespace castelli
