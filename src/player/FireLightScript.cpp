#include "player/FireLightScript.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "player/PerlinNoise.h"

namespace castelli {

void FireLightScript::awake() {
    GameObject* holder = fireLight.isNull() ? &gameObject() : fireLight.get();
    if (Light* light = holder ? holder->getComponent<Light>() : nullptr) light->driven = true;
}

void FireLightScript::start() {
    GameObject* holder = fireLight.isNull() ? &gameObject() : fireLight.get();
    light_ = holder ? holder->getComponent<Light>() : nullptr;
    if (Light* light = light_.get()) light->driven = true;
}

void FireLightScript::update(float /*dt*/) {
    random = Random::shared().rangeFloat(0.0f, 150.0f);
    const float n = std::clamp(perlinNoise(random, engine().time()), 0.0f, 1.0f);
    Light* light = light_.get();
    if (!light) {
        start();
        light = light_.get();
        if (!light) return;
    }
    light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

CASTELLI_REGISTER_COMPONENT(FireLightScript);

}  // namespace castelli
