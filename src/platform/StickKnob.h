// What the on-screen sticks share: the finger that holds a knob and how far a knob may be
// pulled.
#pragma once

#include <algorithm>
#include <cmath>

namespace castelli::stick {

/// The finger id of a knob that no finger holds.
inline constexpr int kNoFinger = -1000;

/// A knob's pull along one axis: whole reference-canvas units, at most `range` either way.
inline float clampPull(float offset, int range) {
    const float whole = std::trunc(offset);
    return std::clamp(whole, -static_cast<float>(range), static_cast<float>(range));
}

}  // namespace castelli::stick
