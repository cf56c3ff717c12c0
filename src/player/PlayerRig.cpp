/*
 * Assembles the player from a settings struct: a tagged object with its capsule, controller, sound
 * source and jump button, then a child object with the main camera. The settings give the size,
 * speeds and start, while the slope limit, gravity factor and similar values are fixed here.
 */
#include "player/PlayerRig.h"

#include "platform/Audio.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/physics/CharacterController.h"
#include "player/FirstPersonController.h"
#include "player/JumpButton.h"

namespace castelli {

GameObject& buildPlayerRig(Scene& scene, const PlayerRigSettings& settings) {
    GameObject& player = scene.createObject(settings.name);
    player.setTag("Player");
    player.transform().setLocalPosition(settings.position);
    player.transform().setLocalEulerAngles({0.0f, settings.yaw, 0.0f});

    CharacterController& capsule = player.addComponent<CharacterController>();
    capsule.radius = settings.radius;
    capsule.height = settings.height;
    capsule.stepOffset = 0.3f;
    capsule.slopeLimitDegrees = 45.0f;

    // The two branches yield different types, so one is cast to the shared base; the lines below
    // then set up either controller.
    FirstPersonControllerBase& controller =
        settings.turnsEachFrame ? static_cast<FirstPersonControllerBase&>(
                                      player.addComponent<FirstPersonControllerPrimo>())
                                : player.addComponent<FirstPersonController>();
    controller.m_IsWalking = settings.walking;
    controller.m_WalkSpeed = settings.walkSpeed;
    controller.m_RunSpeed = settings.runSpeed;
    controller.m_RunstepLenghten = 0.7f;
    controller.m_JumpSpeed = settings.jumpSpeed;
    controller.m_StickToGroundForce = 10.0f;
    controller.m_GravityMultiplier = 2.0f;
    controller.m_UseHeadBob = settings.headBob;
    controller.m_StepInterval = settings.stepInterval;
    // Emptied first, so the list ends up with exactly the clips of kFootstepClips.
    controller.m_FootstepSounds.clear();
    for (const char* clip : kFootstepClips) controller.m_FootstepSounds.push_back({clip});
    controller.m_JumpSound = {kJumpClip};
    controller.m_LandSound = {kLandClip};

    AudioSource& steps = player.addComponent<AudioSource>();
    steps.volume = 0.6f;
    player.addComponent<JumpButton>();

    GameObject& eye = scene.createObject("FirstPersonCharacter", &player);
    // Local to the player: with the centre at 0.92 and the default 0.7, the eye is 1.62 above the
    // floor.
    eye.transform().setLocalPosition({0.0f, settings.eyeHeight, 0.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.isMain = true;
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.05f;
    camera.farClip = settings.farClip;
    return player;
}

}  // namespace castelli
