// The ray from a camera through a point of the screen, for taps on objects.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace castelli::physics {

/// A half-line: origin and unit direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// The ray from a camera at `position` turned by `rotation` (looking along its local +z,
/// y up) through `screenPoint`, in pixels from the bottom-left corner of a screen of
/// `screenSize` pixels, for a vertical field of view in degrees and a width/height aspect.
/// The ray starts at the camera's position.
Ray cameraRay(glm::vec3 position, const glm::quat& rotation, float verticalFovDegrees, float aspect,
              glm::vec2 screenPoint, glm::vec2 screenSize);

}  // namespace castelli::physics
