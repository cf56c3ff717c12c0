// Objects moved by the states of their animator: lifts that go up and down when tapped, platforms
// that travel a world direction while their state lasts, carriers that take along what stands
// in them, and the 3D label a lift writes "Up" or "Down" on.
//
// Each moving object carries an Animator (layer "Base") and a StateMachineDispatcher; the
// components below bind their methods to state names in their registration, and the dispatcher
// calls them: enter methods when the state becomes current, update methods every frame while it
// is (the frame that enters a state also runs one update of it).
//
//     lift: Animator (states "Idle", "UpState0", "DownState0"; triggers "Up", "Down"),
//           StateMachineDispatcher, VerticalMovement, CubeLabel (its textMesh on a child)
//     ferry: Animator ("NorthState" <-> "SouthState", each ending by itself),
//           StateMachineDispatcher, NorthState, SouthState; a child trigger volume with
//           HoldCharacter
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Rendering.h"

namespace castelli {

/// Sends its object up or down at each tap, by the animator's triggers "Up" and "Down", and
/// moves it 1 unit per second along its own up or down axis while an up or down state lasts.
class VerticalMovement : public ComponentOf<VerticalMovement> {
  public:
    enum class Direction { Up = 0, Down = 1 };

    Direction dir = Direction::Up;    ///< the way the next tap sends the object
    ComponentRef<Animator> animator;  ///< the animator on the same object, found at start

    void start() override;
    /// A tap or click on the object's collider: sets the trigger "Up" or "Down".
    void onTapped() override;

    /// "Base.UpState0", "Base.UpState1" entered: the next tap goes down; the label reads "Up".
    void UpStateEnter();
    /// "Base.DownState0", "Base.DownState1" entered: the next tap goes up; the label reads "Down".
    void DownStateEnter();
    /// Each frame of an up state: 1 unit per second along the object's own up axis.
    void UpStateUpdate();
    /// Each frame of a down state: 1 unit per second along the object's own down axis.
    void DownStateUpdate();

  private:
    Animator* findAnimator();
};

/// The speed every direction component has, whatever its way.
class DirectionState {
  public:
    virtual ~DirectionState() = default;
    float speed = 1.0f;  ///< units per second
};

/// What the direction components share: `speed` units per second along a world direction.
template <class Self>
class DirectionStateOf : public ComponentOf<Self>, public DirectionState {
  protected:
    /// Moves the object by the direction times speed times the frame time, in world axes.
    void travel(glm::vec3 direction);
};

/// Rises straight up in "Base.UpState".
class UpState : public DirectionStateOf<UpState> {
  public:
    void UpEnter() {}
    void UpUpdate() { travel({0.0f, 1.0f, 0.0f}); }
};
/// Rises straight up in "Base.UpState0".
class UpState0 : public DirectionStateOf<UpState0> {
  public:
    void UpEnter() {}
    void UpUpdate() { travel({0.0f, 1.0f, 0.0f}); }
};
/// Sinks straight down in "Base.DownState0".
class DownState0 : public DirectionStateOf<DownState0> {
  public:
    void DownEnter() {}
    void DownUpdate() { travel({0.0f, -1.0f, 0.0f}); }
};
/// Travels along world +z in "Base.NorthState".
class NorthState : public DirectionStateOf<NorthState> {
  public:
    void NorthEnter() {}
    void NorthUpdate() { travel({0.0f, 0.0f, 1.0f}); }
};
/// Travels along world -z in "Base.SouthState".
class SouthState : public DirectionStateOf<SouthState> {
  public:
    void SouthEnter() {}
    void SouthUpdate() { travel({0.0f, 0.0f, -1.0f}); }
};
/// Travels along world +x in "Base.EastState".
class EastState : public DirectionStateOf<EastState> {
  public:
    void EastEnter() {}
    void EastUpdate() { travel({1.0f, 0.0f, 0.0f}); }
};
/// Travels along world -x in "Base.WestState".
class WestState : public DirectionStateOf<WestState> {
  public:
    void WestEnter() {}
    void WestUpdate() { travel({-1.0f, 0.0f, 0.0f}); }
};

/// A carrier: whatever enters its trigger volume becomes its child, keeping its place in the
/// world, and so rides along; leaving the volume puts it back at the top level of the scene.
/// A player taken with their feet below the deck's top (its solid box) is set on the top.
class HoldCharacter : public ComponentOf<HoldCharacter> {
  public:
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

  private:
    void takeUp(GameObject& rider) const;
};

/// The 3D label of a moving object, written by message ("SetLabel").
class CubeLabel : public ComponentOf<CubeLabel> {
  public:
    ComponentRef<TextMesh> textMesh;  ///< the label; set in the scene

    /// The label's text becomes `label`.
    void SetLabel(std::string label);
};

}  // namespace castelli
