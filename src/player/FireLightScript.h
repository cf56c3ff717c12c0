// A flame's flicker: each frame the light's brightness moves to a new point between
// `minIntensity` and `maxIntensity`, picked by Perlin noise at a random spot and the time.
#pragma once

#include "platform/Component.h"
#include "platform/Rendering.h"

namespace castelli {

class FireLightScript : public ComponentOf<FireLightScript> {
  public:
    float minIntensity = 0.25f;
    float maxIntensity = 0.5f;
    ObjectRef fireLight;  ///< the object whose Light flickers (this object when unset)
    float random = 0.0f;  ///< the random sample of this frame, 0 .. 150

    /// Marks the light as driven by the game, so the renderer adds no flicker of its own.
    void awake() override;
    void start() override;
    void update(float dt) override;
    void remapReferences(const std::function<ObjectRef(ObjectRef)>& map) override {
        fireLight = map(fireLight);
    }

  private:
    ComponentRef<Light> light_;  // found at start; looked up again if it goes
};

}  // namespace castelli
