// Two-dimensional gradient noise in [0, 1]: smooth, 0.5 on every whole-number point, changing
// gently over about one unit.
#pragma once

namespace castelli {

/// Perlin noise at (x, y), a value in [0, 1].
float perlinNoise(float x, float y);

}  // namespace castelli
