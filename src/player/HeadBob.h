// The camera's walking motion: a bob that follows the step cycle and a short dip on landing.
//
// Both are plain helpers that a first-person controller owns and asks each step; neither
// moves a camera by itself.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/GameClock.h"
#include "platform/Routine.h"

namespace castelli {

/// A bob of the camera's local position that advances with the walking speed: the head sways
/// from side to side once per two footsteps and dips once per footstep, a figure of eight, as
/// a walker's head does. Both curves start at the resting position and are smooth everywhere.
class HeadBob {
  public:
    float horizontalRange = 0.045f;  ///< sway to each side, units
    float verticalRange = 0.06f;     ///< depth of the dip of each step, units

    /// Takes the camera's resting local position and the step-cycle distance of one footstep.
    void setUp(const GameObject& camera, float baseInterval);
    void setUp(glm::vec3 restPosition, float baseInterval);
    /// Advances by `speed` (step-cycle units per second) over `dt` seconds and gives the
    /// camera's new local position: the resting position plus the bob.
    glm::vec3 doHeadBob(float speed, float dt = kPhysicsStep);
    /// Footsteps walked since set-up (the bob's phase, in steps).
    float phase() const { return phase_; }
    /// The resting local position.
    glm::vec3 restPosition() const { return rest_; }

  private:
    glm::vec3 rest_{0.0f};
    float interval_ = 1.0f;
    float phase_ = 0.0f;
};

/// A short downward dip of the camera after a landing, run as a routine of the component that
/// starts it: it sinks quickly to `depth` and rises back more slowly, `duration` in all.
class LandingDip {
  public:
    float duration = 0.3f;  ///< seconds, down and back up
    float depth = 0.1f;     ///< lowest offset, units

    LandingDip() = default;
    /// A copy has the settings only: the routine stays with the original.
    LandingDip(const LandingDip& other) : duration(other.duration), depth(other.depth) {}
    LandingDip& operator=(const LandingDip& other) {
        duration = other.duration;
        depth = other.depth;
        return *this;
    }

    /// Starts a dip (from the top again if one is running) as a routine of `host`.
    void start(Component& host);
    /// How far the camera is lowered now, units (0 when idle).
    float offset() const { return offset_; }
    /// The offset `seconds` into a dip.
    float offsetAt(float seconds) const;

  private:
    Routine cycle(double startTime);
    float offset_ = 0.0f;
    Component* host_ = nullptr;
    RoutineHandle handle_{};
};

}  // namespace castelli
