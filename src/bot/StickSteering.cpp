/*
 * Turns a goal in the world into stick deflections, written as axis values on the Input. steer,
 * face and tilt each compare the body's present pose with the goal through turnBetween and scale
 * the error with look, keeping no progress of their own, so they are called again each frame until
 * they return true.
 */
#include "bot/StickSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Transform.h"

namespace castelli {

float turnBetween(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20.
    const float d = wrapDegrees(to - from);  // [0, 360)
    return d > 180.0f ? d - 360.0f : d;
}

float headingTowards(glm::vec3 from, glm::vec3 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float StickSteering::look(float errorDegrees) const {
    // Half the error a step: a frame that holds two physics steps still does not overshoot.
    const float perStep = std::max(settings_.turnPerStep, 0.01f);
    // With turnPerStep at 1.7, an error of 1.7 degrees gives half deflection and 3.4 or more gives
    // full.
    return std::clamp(0.5f * errorDegrees / perStep, -1.0f, 1.0f);
}

bool StickSteering::steer(glm::vec3 position, float yawDegrees, glm::vec3 target) {
    const glm::vec2 across{target.x - position.x, target.z - position.z};
    const float distance = glm::length(across);
    // Leaving here also keeps a zero distance out of the division below.
    if (distance <= settings_.arriveRadius) {
        release();
        return true;
    }
    const float error = turnBetween(yawDegrees, headingTowards(position, target));
    input_.holdAxis(settings_.lookAxis, look(error));
    if (std::fabs(error) > settings_.walkWithin) {
        input_.holdAxis("Horizontal", 0.0f);
        input_.holdAxis("Vertical", 0.0f);
        return false;
    }
    // The point's direction in the body's own axes: forward (sin yaw, cos yaw), right
    // (cos yaw, -sin yaw).
    const float yaw = glm::radians(yawDegrees);
    const glm::vec2 towards = across / distance;
    // With yaw 30 and the target along +z, forward is 0.87 and right is -0.5, so the push goes
    // ahead and left.
    const float forward = towards.x * std::sin(yaw) + towards.y * std::cos(yaw);
    const float right = towards.x * std::cos(yaw) - towards.y * std::sin(yaw);
    input_.holdAxis("Horizontal", right);
    input_.holdAxis("Vertical", forward);
    return false;
}

bool StickSteering::face(float bodyYawDegrees, float yawDegrees) {
    const float error = turnBetween(bodyYawDegrees, yawDegrees);
    input_.holdAxis("Horizontal", 0.0f);
    input_.holdAxis("Vertical", 0.0f);
    if (std::fabs(error) <= 1.0f) {
        release();
        return true;
    }
    input_.holdAxis(settings_.lookAxis, look(error));
    return false;
}

bool StickSteering::tilt(float bodyPitchDegrees, float pitchDegrees) {
    const float error = turnBetween(bodyPitchDegrees, pitchDegrees);
    if (std::fabs(error) <= 1.0f) {
        release();
        return true;
    }
    // Positive pitch looks down but the stick pushed up raises the view, hence the minus.
    input_.holdAxis(settings_.tiltAxis, -look(error));
    return false;
}

void StickSteering::release() {
    input_.holdAxis(settings_.tiltAxis, 0.0f);
    input_.holdAxis("Horizontal", 0.0f);
    input_.holdAxis("Vertical", 0.0f);
    input_.holdAxis(settings_.lookAxis, 0.0f);
}

}  // namespace castelli
