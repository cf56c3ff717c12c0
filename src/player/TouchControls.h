// Small touch controls: panning an object with a finger, a tap that plays an animation, and a
// UI marker steered by the keyboard or game pad.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace castelli {

class RectTransform;

/// Pans its object with a finger: a drag moves the object the opposite way along its own x and
/// y axes, `speed` units per pixel, so the scene seems to follow the finger.
class touch : public ComponentOf<touch> {
  public:
    float speed = 0.1f;  ///< units per pixel of finger movement

    void update(float dt) override;
};

/// A press (mouse or finger) whose ray from the main camera hits an object tagged "Cube" plays
/// the clip "cube" on an active object tagged "Cube" (any one of them).
class TouchDown : public ComponentOf<TouchDown> {
  public:
    void update(float dt) override;
};

/// Moves a UI marker around its starting point by the engine's axes "Horizontal" and
/// "Vertical" (keys, game pad; not the on-screen sticks): up to one reference unit per frame on
/// each axis, never farther than `radius` from the start, staying where it is when released.
class SelectorMovement : public ComponentOf<SelectorMovement> {
  public:
    RectTransform* rt = nullptr;  ///< the marker's own rectangle, found at start
    glm::vec3 centerPt{0.0f};     ///< its anchored position at start (z 0)
    float radius = 50.0f;         ///< reference units

    void start() override;
    void update(float dt) override;
    void remapReferences(const std::function<ObjectRef(ObjectRef)>&) override { rt = nullptr; }
};

}  // namespace castelli
