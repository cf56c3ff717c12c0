#include "player/HeadBob.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"

namespace castelli {

void HeadBob::setUp(const GameObject& camera, float baseInterval) {
    setUp(camera.transform().localPosition(), baseInterval);
}

void HeadBob::setUp(glm::vec3 restPosition, float baseInterval) {
    rest_ = restPosition;
    interval_ = std::isfinite(baseInterval) && baseInterval > 0.0f ? baseInterval : 1.0f;
    phase_ = 0.0f;
}

glm::vec3 HeadBob::doHeadBob(float speed, float dt) {
    if (std::isfinite(speed) && std::isfinite(dt)) {
        // Kept within two steps so the float does not lose its fraction on long walks.
        phase_ = std::fmod(phase_ + std::max(speed, 0.0f) * dt / interval_, 2.0f);
    }
    // One side per footstep for the sway; a dip per footstep, lowest in its middle.
    const float s = std::sin(glm::pi<float>() * phase_);
    return rest_ + glm::vec3(horizontalRange * s, -verticalRange * s * s, 0.0f);
}

float LandingDip::offsetAt(float seconds) const {
    if (!(duration > 0.0f) || !(seconds > 0.0f) || seconds >= duration) return 0.0f;
    const float down = duration * 0.35f;
    if (seconds < down) {
        const float u = 1.0f - seconds / down;  // eases into the bottom
        return depth * (1.0f - u * u);
    }
    const float u = (seconds - down) / (duration - down);  // eases out and back in
    return depth * (1.0f - u * u * (3.0f - 2.0f * u));
}

void LandingDip::start(Component& host) {
    if (host_ && handle_) host_->stopRoutine(handle_);
    host_ = &host;
    offset_ = 0.0f;
    handle_ = host.startRoutine(cycle(engine().timeExact()));
}

Routine LandingDip::cycle(double startTime) {
    for (;;) {
        const float elapsed = static_cast<float>(engine().timeExact() - startTime);
        offset_ = offsetAt(elapsed);
        if (elapsed >= duration) break;
        co_await nextFrame();
    }
    offset_ = 0.0f;
    handle_ = {};
}

}  // namespace castelli
