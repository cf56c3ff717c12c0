// The player's object as the scenes build it: the capsule, the first-person controller, the
// audio source for its steps, the jump button and the main camera at eye height.
//
//     FPSController                 CharacterController, FirstPersonController, AudioSource,
//       FirstPersonCharacter        JumpButton; tag "Player"
//                                   Camera (main), 0.7 above the capsule's centre
//
// The object's position is the capsule's centre: standing on a floor at height 0 it is at
// 0.92 (half the height plus the skin). The pick-up trigger of the letters and keys goes on the
// same object; it hears the trigger volumes the capsule enters.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace castelli {

class GameObject;
class Scene;

/// How a scene's player walks and where it starts.
struct PlayerRigSettings {
    std::string name = "FPSController";
    glm::vec3 position{0.0f, 1.0f, 0.0f};  ///< the capsule's centre, world units
    float yaw = 0.0f;                      ///< degrees; 0 looks along +z
    bool turnsEachFrame = false;           ///< FirstPersonControllerPrimo instead of the main one
    float walkSpeed = 4.0f;                ///< units per second
    float runSpeed = 8.0f;
    bool walking = true;
    float jumpSpeed = 5.0f;
    float stepInterval = 4.0f;  ///< step cycle between footsteps (about two a second walking)
    bool headBob = true;
    float radius = 0.4f;
    float height = 1.8f;
    float eyeHeight = 0.7f;  ///< camera above the capsule's centre
    float farClip = 200.0f;
};

/// Builds the player object at the top level of `scene`.
GameObject& buildPlayerRig(Scene& scene, const PlayerRigSettings& settings = {});

/// The clip names the player plays: footsteps, the jump and the landing.
inline constexpr const char* kFootstepClips[] = {"footstep1", "footstep2", "footstep3",
                                                 "footstep4"};
inline constexpr const char* kJumpClip = "jump";
inline constexpr const char* kLandClip = "land";

}  // namespace castelli
