// Paints its object, every frame, with `mainColor` (set in the scene or by an animation).
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Rendering.h"

namespace castelli {

class CubeSurface : public ComponentOf<CubeSurface> {
  public:
    glm::vec4 mainColor{1.0f};            ///< red, green, blue, alpha in 0..1
    ComponentRef<MeshRenderer> material;  ///< the object's own renderer, taken at start

    void start() override;
    void update(float dt) override;
};

/// A colour of floats in 0..1 as 8-bit RGBA (clamped, rounded).
Color colorFromFloats(glm::vec4 rgba);

}  // namespace castelli
