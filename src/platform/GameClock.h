// The physics step and the one rule by which every game clock advances.
#pragma once

#include <cmath>

namespace castelli {

/// Length of one fixed physics step, in seconds.
inline constexpr float kPhysicsStep = 0.02f;

/// What a game clock gains per physics step: the step in whole hundredths of a second,
/// halves going to the even neighbour, in float arithmetic (0.02 s gives 0.02, 0.025 s gives 0.02).
inline float gameClockIncrement(float step) {
    return std::nearbyint(step * 100.0f) / 100.0f;
}

}  // namespace castelli
