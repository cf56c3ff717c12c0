#include "player/FireLightScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "player/PerlinNoise.h"

namespace castelli {
namespace {

// Where the view is this frame: looked up once a frame, the camera itself (a walk of the whole
// scene) only when there is none yet or it went.
struct Viewer {
    const Engine* engine = nullptr;
    std::int64_t frame = -1;
    ComponentRef<Camera> camera;
    std::optional<glm::vec3> eye;
};
Viewer gViewer;

std::optional<glm::vec3> viewerEye() {
    Engine& e = engine();
    Viewer& v = gViewer;
    const std::int64_t frame = e.frameCount();
    if (v.engine != &e || frame < v.frame) v = Viewer{&e, -1, {}, {}};
    if (frame == v.frame) return v.eye;
    v.frame = frame;
    if (!v.camera.get()) v.camera = e.mainCamera();
    const Camera* camera = v.camera.get();
    v.eye = camera ? std::optional(camera->gameObject().transform().position()) : std::nullopt;
    return v.eye;
}

}  // namespace

void FireLightScript::awake() {
    GameObject* holder = fireLight.isNull() ? &gameObject() : fireLight.get();
    if (Light* light = holder ? holder->getComponent<Light>() : nullptr) light->driven = true;
}

void FireLightScript::start() {
    // Each flame's own sequence, from where it stands: the same in every run.
    const glm::vec3 at = gameObject().transform().position();
    spot_ =
        std::uint32_t(std::lround(at.x * 97.0f + at.z * 131.0f + at.y * 17.0f)) * 2654435761u | 1u;
    sinceLook_ = kFarTick;
    GameObject* holder = fireLight.isNull() ? &gameObject() : fireLight.get();
    light_ = holder ? holder->getComponent<Light>() : nullptr;
    if (Light* light = light_.get()) light->driven = true;
}

void FireLightScript::update(float /*dt*/) {
    // The flame used to draw its spot from the shared generator each frame: the generator moves
    // on by that draw, so what the rest of the game draws from it stays the same, and the spot
    // comes from the flame's own cheap generator.
    static Random& shared = Random::shared();
    shared.discard(1);
    spot_ ^= spot_ << 13;
    spot_ ^= spot_ >> 17;
    spot_ ^= spot_ << 5;
    random = float(spot_ >> 8) * (150.0f / 16777216.0f);
    if (far_ && ++skipped_ < kFarTick) return;
    skipped_ = 0;
    Light* light = light_.get();
    if (!light) {
        start();
        light = light_.get();
        if (!light) return;
    }
    const float n = std::clamp(perlinNoise(random, engine().time()), 0.0f, 1.0f);
    light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
    // Whether the flame is near the view, looked at on the slow tick.
    if (++sinceLook_ < kFarTick) return;
    sinceLook_ = 0;
    const std::optional<glm::vec3> eye = viewerEye();
    far_ = eye && glm::length(light->gameObject().transform().position() - *eye) > kNearView;
}

CASTELLI_REGISTER_COMPONENT(FireLightScript);

}  // namespace castelli
