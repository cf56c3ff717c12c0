// The first-person controller: walks the player's capsule with the movement stick, turns it with
// the rotation stick, jumps, falls, plays footsteps and bobs the camera.
//
// It reads the virtual axes "Horizontal" and "Vertical" (the movement stick), "HorizontalLook"
// and "VerticalLook" (the rotation stick) and the virtual button "Jump". The object carries a
// CharacterController (the capsule) and an AudioSource; the scene's main camera is its child.
//
// Two variants differ only in the turn:
// - `FirstPersonController` turns the body each physics step: 1.7 degrees per step at full
//   deflection about the vertical axis in the dungeon, and in the castle rooms scenes 0.8 degrees
//   per step about both axes (pushing the stick up raises the view), the pitch held 3 degrees
//   short of straight up (273) and straight down (87);
// - `FirstPersonControllerPrimo` turns each frame: the body by 1.7 degrees about the vertical
//   axis, the camera alone tilts by 0.7 degrees, freely within 80 degrees of the horizon and
//   beyond that only back towards it.
//
// Movement: any push of the stick, however small, moves at the full speed of the mode, along
// the ground under the body; on the ground the body is pressed down by `m_StickToGroundForce`,
// in the air gravity (times `m_GravityMultiplier`) pulls it. A jump asked in the air waits for
// the first grounded step. Walking into a loose rigid body pushes it from the second step of
// the contact with a tenth of the body's velocity.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/physics/CharacterController.h"
#include "player/HeadBob.h"

namespace castelli {

class FirstPersonControllerBase : public Component {
  public:
    // ---- set in the scene ----
    bool m_IsWalking = true;             ///< walking mode (else running); fixed for the scene
    float m_WalkSpeed = 4.0f;            ///< units per second
    float m_RunSpeed = 8.0f;             ///< units per second
    float m_RunstepLenghten = 0.7f;      ///< step-cycle factor while running
    float m_JumpSpeed = 5.0f;            ///< upward speed at take-off, units per second
    float m_StickToGroundForce = 10.0f;  ///< downward speed kept on the ground, units per second
    float m_GravityMultiplier = 2.0f;    ///< factor on the world's gravity while airborne
    bool m_UseHeadBob = true;            ///< when false the camera is never moved
    HeadBob m_HeadBob;
    LandingDip m_JumpBob;
    float m_StepInterval = 4.0f;  ///< step-cycle distance between two footsteps
    std::vector<AudioClip> m_FootstepSounds;
    AudioClip m_JumpSound;
    AudioClip m_LandSound;

    // ---- run time (read them; the controller writes them) ----
    ObjectRef m_Camera;  ///< the main camera's object, found at start
    bool m_Jump = false;
    glm::vec2 m_Input{0.0f};
    glm::vec3 m_MoveDir{0.0f};  ///< units per second
    physics::CollisionFlags m_CollisionFlags = physics::CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    glm::vec3 m_OriginalCameraPosition{0.0f};
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_Jumping = false;

    void start() override;
    void update(float dt) override;
    void fixedUpdate(float dt) override;

    /// Reads the movement stick into m_Input; gives the speed of the mode.
    float GetInput();
    /// Turns the view by the look axes (each variant its own way).
    virtual void RotateView() = 0;
    /// Advances the step cycle by the walk and sounds a footstep when it is due.
    void ProgressStepCycle(float speed);
    /// Plays a footstep clip other than the last one played.
    void PlayFootStepAudio();
    /// Bobs the camera while walking on the ground and lowers it by the landing dip.
    void UpdateCameraPosition(float speed);
    void PlayJumpSound();
    /// Plays the landing clip and holds the next footstep back by 0.5 of the step cycle.
    void PlayLandingSound();

    /// The capsule on this object (nullptr before start or if it has none).
    CharacterController* body() const { return body_.get(); }

  protected:
    FirstPersonControllerBase() = default;
    FirstPersonControllerBase(const FirstPersonControllerBase&) = default;

    /// Whether the view turns in update (else in fixedUpdate).
    virtual bool turnsEachFrame() const = 0;
    /// The camera's object, or nullptr.
    GameObject* camera() const { return m_Camera.get(); }

  private:
    void push(const ControllerHit& hit);
    /// Puts the camera at the eye, upright above the body whatever the body's pitch.
    void placeEye(Transform& view) const;
    void play(const AudioClip& clip);

    glm::vec3 eye_{0.0f};  ///< the camera's local position were the body upright (bob, dip)
    ComponentRef<CharacterController> body_;
    ComponentRef<AudioSource> audio_;
};

/// The main variant: turns the body each physics step.
class FirstPersonController final : public FirstPersonControllerBase {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<FirstPersonController>(*this);
    }
    void RotateView() override;

  protected:
    bool turnsEachFrame() const override { return false; }
};

/// The variant that turns each frame, tilting only the camera.
class FirstPersonControllerPrimo final : public FirstPersonControllerBase {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<FirstPersonControllerPrimo>(*this);
    }
    void RotateView() override;

  protected:
    bool turnsEachFrame() const override { return true; }
};

}  // namespace castelli
