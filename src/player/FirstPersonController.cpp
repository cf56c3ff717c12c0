#include "player/FirstPersonController.h"

#include <cmath>

#include <glm/gtx/norm.hpp>

#include "navigation/Castles.h"
#include "navigation/GameSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/StateRegistry.h"

namespace castelli {
namespace {

constexpr float kDungeonTurn = 1.7f;  // degrees per physics step at full deflection
constexpr float kCastleTurn = 0.8f;   // degrees per physics step, both axes
constexpr float kPitchLimit = 87.0f;  // degrees from the horizon, up or down, in the castles
constexpr float kPrimoTilt = 0.7f;    // degrees per frame
constexpr float kPrimoTurn = 1.7f;    // degrees per frame
constexpr float kLandingHold = 0.5f;  // step-cycle growth before the footstep after a landing
constexpr float kPushShare = 0.1f;    // impulse = body velocity times this

/// A pitch in [0, 360) as a signed angle in (-180, 180].
float signedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

glm::vec3 gravityOf(const GameObject& object) {
    if (const PhysicsScene* physics = physicsOf(object)) return physics->gravity();
    return glm::vec3(0.0f, -9.81f, 0.0f);
}

}  // namespace

void FirstPersonControllerBase::start() {
    body_ = getComponent<CharacterController>();
    if (!body_) {
        logWarning("PLAYER",
                   "'" + gameObject().name() + "' has no CharacterController; it stays put");
    }
    if (Camera* main = engine().mainCamera()) {
        m_Camera = &main->gameObject();
        m_OriginalCameraPosition = main->transform().localPosition();
        eye_ = m_OriginalCameraPosition;
        m_HeadBob.setUp(main->gameObject(), m_StepInterval);
    }
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    m_Jumping = false;
    audio_ = getComponent<AudioSource>();
}

void FirstPersonControllerBase::update(float /*dt*/) {
    if (turnsEachFrame()) RotateView();
    if (!m_Jump) m_Jump = input().buttonDown("Jump");
    const bool grounded = body_ && body_->isGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        m_JumpBob.start(*this);
        PlayLandingSound();
        m_MoveDir.y = 0.0f;
        m_Jumping = false;
    }
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0.0f;  // walked off an edge
    m_PreviouslyGrounded = grounded;
}

void FirstPersonControllerBase::fixedUpdate(float dt) {
    CharacterController* body = body_.get();
    if (!body) return;
    const float speed = GetInput();
    if (!turnsEachFrame()) RotateView();

    // Along the ground under the body; only the direction of the push survives.
    glm::vec3 desired = transform().forward() * m_Input.y + transform().right() * m_Input.x;
    const glm::vec3 normal = body->groundNormal(body->worldHeight() * 0.5f);
    if (glm::length2(normal) > 0.0f) desired -= normal * glm::dot(desired, normal);
    desired = glm::length2(desired) > 1e-12f ? glm::normalize(desired) : glm::vec3(0.0f);
    m_MoveDir.x = desired.x * speed;
    m_MoveDir.z = desired.z * speed;

    if (body->isGrounded()) {
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        m_MoveDir += gravityOf(gameObject()) * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = body->move(
        m_MoveDir * dt, [this](const ControllerHit& hit) { push(hit); }, dt);

    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
}

float FirstPersonControllerBase::GetInput() {
    const Input& in = input();
    m_Input = glm::vec2(in.axis("Horizontal"), in.axis("Vertical"));
    if (glm::length2(m_Input) > 1.0f) m_Input = glm::normalize(m_Input);
    return m_IsWalking ? m_WalkSpeed : m_RunSpeed;
}

void FirstPersonControllerBase::ProgressStepCycle(float speed) {
    const glm::vec3 velocity = body_ ? body_->velocity() : glm::vec3(0.0f);
    if (glm::length2(velocity) > 0.0f && (m_Input.x != 0.0f || m_Input.y != 0.0f)) {
        const float pace = m_IsWalking ? 1.0f : m_RunstepLenghten;
        m_StepCycle += (glm::length(velocity) + speed * pace) * kPhysicsStep;
    }
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonControllerBase::PlayFootStepAudio() {
    if (!body_ || !body_->isGrounded()) return;
    const int count = static_cast<int>(m_FootstepSounds.size());
    // With fewer than two clips there is nothing to alternate: the one clip there is, or none.
    if (count == 0) return;
    if (count == 1) {
        play(m_FootstepSounds[0]);
        return;
    }
    // Never the clip at 0, the one played last; the one played now takes its place.
    const int n = Random::shared().range(1, count);
    const AudioClip clip = m_FootstepSounds[static_cast<std::size_t>(n)];
    play(clip);
    m_FootstepSounds[static_cast<std::size_t>(n)] = m_FootstepSounds[0];
    m_FootstepSounds[0] = clip;
}

void FirstPersonControllerBase::play(const AudioClip& clip) {
    AudioSource* audio = audio_.get();
    if (!audio || clip.empty()) return;
    audio->clip = clip;
    audio->playOneShot(clip);
}

void FirstPersonControllerBase::UpdateCameraPosition(float speed) {
    GameObject* cam = camera();
    if (!cam) return;
    if (m_UseHeadBob && settings::headBob()) {
        glm::vec3 position;
        const glm::vec3 velocity = body_ ? body_->velocity() : glm::vec3(0.0f);
        if (glm::length2(velocity) > 0.0f && body_->isGrounded()) {
            const float pace = m_IsWalking ? 1.0f : m_RunstepLenghten;
            position = m_HeadBob.doHeadBob(glm::length(velocity) + speed * pace);
            position.y -= m_JumpBob.offset();
        } else {
            position = eye_;
            position.y = m_OriginalCameraPosition.y - m_JumpBob.offset();
        }
        eye_ = position;
    }
    placeEye(cam->transform());
}

void FirstPersonControllerBase::placeEye(Transform& view) const {
    // The eye is set upright above the body, as if only the yaw turned it: a body pitched to
    // look down would otherwise swing it forward out of the capsule (0.7 ahead at 87 degrees)
    // and into a wall the player stands against. The view still pitches with the body.
    const glm::vec3 e = transform().localEulerAngles();
    if (e.x == 0.0f && e.z == 0.0f) {
        view.setLocalPosition(eye_);
        return;
    }
    const glm::quat upright = quatFromEuler({0.0f, e.y, 0.0f});
    view.setLocalPosition(glm::inverse(transform().localRotation()) * (upright * eye_));
}

void FirstPersonControllerBase::PlayJumpSound() {
    if (AudioSource* audio = audio_.get(); audio && !m_JumpSound.empty()) {
        audio->clip = m_JumpSound;
        audio->play();
    }
}

void FirstPersonControllerBase::PlayLandingSound() {
    if (AudioSource* audio = audio_.get(); audio && !m_LandSound.empty()) {
        audio->clip = m_LandSound;
        audio->play();
    }
    m_NextStep = m_StepCycle + kLandingHold;
}

void FirstPersonControllerBase::push(const ControllerHit& hit) {
    // Standing on something is not pushing it.
    if (m_CollisionFlags == physics::CollisionFlags::Below) return;
    Rigidbody* rigidbody = hit.rigidbody;
    if (!rigidbody || rigidbody->isKinematic || !body_) return;
    addImpulse(*rigidbody, body_->velocity() * kPushShare, hit.point);
}

namespace {

/// The look axes as the player set them: scaled by the sensitivity, up and down swapped when
/// the look is inverted. At the settings' defaults they are the axes as they stand.
glm::vec2 lookAxes() {
    const Input& in = input();
    const float scale = settings::lookSensitivity();
    const float vertical = settings::invertLook() ? -scale : scale;
    return {in.axis("HorizontalLook") * scale, in.axis("VerticalLook") * vertical};
}

}  // namespace

void FirstPersonController::RotateView() {
    const glm::vec2 look = lookAxes();
    const float h = look.x;
    const float v = look.y;
    Transform& t = transform();
    const glm::vec3 e = t.localEulerAngles();
    if (!isCastleScene(engine().activeSceneName())) {
        t.setLocalEulerAngles({e.x, e.y + kDungeonTurn * h, e.z});
        return;
    }
    // Held 3 degrees short of straight up and straight down (where yaw and roll would turn
    // into each other): a pitch that would go past 273 or 87 stays there, roll 0, so a stick
    // held up keeps the view still at the limit.
    const float pitch = signedAngle(e.x) - kCastleTurn * v;
    const float yaw = e.y + kCastleTurn * h;
    if (pitch < -kPitchLimit) {
        t.setLocalEulerAngles({360.0f - kPitchLimit, yaw, 0.0f});
    } else if (pitch > kPitchLimit) {
        t.setLocalEulerAngles({kPitchLimit, yaw, 0.0f});
    } else {
        t.setLocalEulerAngles({pitch, yaw, e.z});
    }
}

void FirstPersonControllerPrimo::RotateView() {
    const glm::vec2 look = lookAxes();
    const float h = look.x;
    const float v = look.y;
    if (GameObject* cam = camera()) {
        Transform& view = cam->transform();
        const glm::vec3 c = view.localEulerAngles();
        const float p = c.x;
        // Free within 80 degrees of the horizon; beyond, only a push back towards it.
        const bool turns = (p > 280.0f && p <= 360.0f) || (p >= 0.0f && p < 80.0f) ||
                           (p >= 80.0f && p < 180.0f && v > 0.0f) ||
                           (p > 180.0f && p <= 280.0f && v < 0.0f);
        if (turns) {
            // Yaw and roll grow by 0.7 of themselves: nothing for the camera this variant
            // expects, whose yaw and roll are 0.
            view.setLocalEulerAngles(
                {p - kPrimoTilt * v, c.y + kPrimoTilt * c.y, c.z + kPrimoTilt * c.z});
        }
    }
    Transform& t = transform();
    const glm::vec3 e = t.localEulerAngles();
    t.setLocalEulerAngles({e.x, e.y + kPrimoTurn * h, e.z});
}

CASTELLI_REGISTER_COMPONENT(FirstPersonController);
CASTELLI_REGISTER_COMPONENT(FirstPersonControllerPrimo);

// What scripts can check of the player: the sides its last move touched (1 sides, 2 above,
// 4 below), its heading and pitch, and whether it is on the ground.
CASTELLI_REGISTER_FIELD(FirstPersonControllerBase, "FirstPersonController.m_CollisionFlags",
                        "FPSController", [](const FirstPersonControllerBase& c) {
                            return nlohmann::json(static_cast<int>(c.m_CollisionFlags));
                        });
CASTELLI_REGISTER_FIELD(FirstPersonControllerBase, "FirstPersonController.yaw", "FPSController",
                        [](const FirstPersonControllerBase& c) {
                            return nlohmann::json(c.transform().localEulerAngles().y);
                        });
CASTELLI_REGISTER_FIELD(FirstPersonControllerBase, "FirstPersonController.pitch", "FPSController",
                        [](const FirstPersonControllerBase& c) {
                            return nlohmann::json(c.transform().localEulerAngles().x);
                        });
CASTELLI_REGISTER_FIELD(FirstPersonControllerBase, "FirstPersonController.m_PreviouslyGrounded",
                        "FPSController", [](const FirstPersonControllerBase& c) {
                            return nlohmann::json(c.m_PreviouslyGrounded);
                        });

}  // namespace castelli
