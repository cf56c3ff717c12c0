// A flame's flicker: each frame the light's brightness moves to a new point between
// `minIntensity` and `maxIntensity`, picked by Perlin noise at a random spot and the time.
//
// Only the flames near the view are drawn as lights; one farther than kNearView flickers on a
// slow tick, every kFarTick frames. The random spot comes from the flame's own generator; the
// shared one still moves on by one draw each frame of each flame, as when the flames drew from
// it, so the draws the rest of the game sees are the same as ever.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Rendering.h"

namespace castelli {

class FireLightScript : public ComponentOf<FireLightScript> {
  public:
    float minIntensity = 0.25f;
    float maxIntensity = 0.5f;
    ObjectRef fireLight;  ///< the object whose Light flickers (this object when unset)
    float random = 0.0f;  ///< the random sample of this frame, 0 .. 150

    /// Distance from the main camera within which a flame flickers every frame, units.
    static constexpr float kNearView = 16.0f;
    /// Frames between two flickers of a flame farther away.
    static constexpr int kFarTick = 8;

    /// Marks the light as driven by the game, so the renderer adds no flicker of its own.
    void awake() override;
    void start() override;
    void update(float dt) override;
    void remapReferences(const std::function<ObjectRef(ObjectRef)>& map) override {
        fireLight = map(fireLight);
    }

  private:
    ComponentRef<Light> light_;  // found at start; looked up again if it goes
    bool far_ = false;           // beyond kNearView when last looked at
    int skipped_ = 0;            // frames since the last flicker
    int sinceLook_ = 0;          // flickers since the distance was last looked at
    std::uint32_t spot_ = 1;     // the flame's own generator (xorshift)
};

}  // namespace castelli
