#include "player/FireLightScript.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "player/PerlinNoise.h"

namespace castelli {

void FireLightScript::update(float /*dt*/) {
    random = Random::shared().rangeFloat(0.0f, 150.0f);
    const float n = std::clamp(perlinNoise(random, engine().time()), 0.0f, 1.0f);
    GameObject* holder = fireLight.isNull() ? &gameObject() : fireLight.get();
    if (!holder) return;
    if (Light* light = holder->getComponent<Light>()) {
        light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
    }
}

CASTELLI_REGISTER_COMPONENT(FireLightScript);

}  // namespace castelli
