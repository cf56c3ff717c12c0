/*
 * Builds a camera-space direction through a screen point at depth 1, then rotates it into the
 * world.
 */
#include "platform/physics/CameraRay.h"

#include <cmath>

namespace castelli::physics {

Ray cameraRay(glm::vec3 position, const glm::quat& rotation, float verticalFovDegrees, float aspect,
              glm::vec2 screenPoint, glm::vec2 screenSize) {
    const glm::vec2 size(screenSize.x > 0.0f ? screenSize.x : 1.0f,
                         screenSize.y > 0.0f ? screenSize.y : 1.0f);
    // -1..1 across the screen, y up.
    const glm::vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    // At 90 degrees halfHeight is 1, so with aspect 2 the middle of the right edge gives local (2,
    // 0, 1).
    const float halfHeight = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
    const glm::vec3 local(ndc.x * halfHeight * aspect, ndc.y * halfHeight, 1.0f);
    return Ray{position, glm::normalize(rotation * glm::normalize(local))};
}

}  // namespace castelli::physics
