#include "rooms/CubeSurface.h"

#include <cmath>

#include "platform/StateRegistry.h"

namespace castelli {

Color colorFromFloats(glm::vec4 rgba) {
    const auto byte = [](float v) {
        const float clamped = std::isfinite(v) ? glm::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    };
    return {byte(rgba.x), byte(rgba.y), byte(rgba.z), byte(rgba.w)};
}

void CubeSurface::start() {
    // Each renderer keeps its own tint, so the object's material is already its own copy.
    material = getComponent<MeshRenderer>();
}

void CubeSurface::update(float /*dt*/) {
    if (MeshRenderer* renderer = material.get()) renderer->color = colorFromFloats(mainColor);
}

CASTELLI_REGISTER_COMPONENT(CubeSurface);

}  // namespace castelli
