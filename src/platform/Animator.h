// Animation: state machines with triggers, the state-method dispatcher, and clips by name.
//
// An Animator holds states of one layer ("Base"); a state's full name is "Base." + its name.
// Transitions move to another state when a trigger is set (from one state, or from any state)
// or when a state with a duration ends. While a state runs, its tracks move properties of the
// animator's object or of objects below it (a panel slides in, fades, appears), from their
// `from` values at entry to their `to` values at the end of the state's duration.
//
//     auto& anim = canvas.addComponent<Animator>();
//     anim.addState("Idle");
//     anim.addState("Open", 0.3f).tracks.push_back(
//         {"Option", TrackProperty::AnchoredPosition, {0, -1080, 0, 0}, {0, 0, 0, 0}});
//     anim.addTransition("Idle", "Option", "Open");
//     ...
//     animator->setTrigger("Option");
//
// The StateMachineDispatcher on the same object calls the methods that the components of its
// object bound to state names (`ops.onState(StateMoment::Enter, {"Base.UpState0"}, &X::Up)` in
// their registration): when the current state changes, the exits of the old state, then the
// enters of the new one; then, every frame, the updates of the current state (so the frame that
// enters a state also runs one update of it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace castelli {

/// What a track animates.
enum class TrackProperty {
    AnchoredPosition,  ///< RectTransform.anchoredPosition (x, y)
    LocalPosition,     ///< Transform local position (x, y, z)
    LocalScale,        ///< Transform local scale (x, y, z)
    LocalEuler,        ///< Transform local Euler angles in degrees (x, y, z)
    Alpha,             ///< alpha of the target's Image and Text (x: 0..1)
    Active,            ///< the target's active flag: x of `from` at entry, x of `to` at the end
};

/// One animated property over a state's (or a clip's) duration.
struct AnimationTrack {
    std::string target;  ///< path below the animating object ("" is the object itself)
    TrackProperty property = TrackProperty::LocalPosition;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
};

/// Applies `track` at fraction `t` (0..1) of its span to the objects under `root`.
void applyTrack(GameObject& root, const AnimationTrack& track, float t);

struct AnimatorState {
    std::string name;       ///< short name; the full name is layer + "." + name
    float duration = 0.0f;  ///< seconds; 0: the state never ends by itself
    std::string next;       ///< entered when the duration is over ("" stays)
    std::vector<AnimationTrack> tracks;
};

struct AnimatorTransition {
    std::string from;     ///< short state name; "" from any state
    std::string trigger;  ///< trigger parameter that fires it
    std::string to;       ///< short state name
};

class Animator : public ComponentOf<Animator> {
  public:
    std::string layerName = "Base";
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  ///< "" : the first state

    /// Adds a state; returns it for tracks.
    AnimatorState& addState(std::string name, float duration = 0.0f, std::string next = {});
    /// Adds a transition from `from` ("" any state) to `to` when `trigger` is set.
    void addTransition(std::string from, std::string trigger, std::string to);

    /// Sets a trigger; it stays set until a transition uses it.
    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;
    /// Jumps to a state at once (short or full name); false if there is none such.
    bool play(std::string_view state);

    /// "Base.X" of the current state ("" before the first state).
    std::string currentStateFullName() const;
    /// Short name of the current state.
    const std::string& currentState() const { return current_; }
    /// Whether the current state is `state` (short or full name).
    bool isInState(std::string_view state) const;
    /// Seconds spent in the current state.
    float stateTime() const { return stateTime_; }

    void awake() override;
    void update(float dt) override;

  private:
    const AnimatorState* findState(std::string_view name) const;
    void enter(const AnimatorState& state);

    std::vector<std::string> triggers_;
    std::string current_;
    float stateTime_ = 0.0f;
    bool finished_ = false;  // tracks of the current state applied to their end
};

/// Calls the state methods of its object's components as the animator's state changes.
class StateMachineDispatcher : public ComponentOf<StateMachineDispatcher> {
  public:
    bool automaticUpdate = true;  ///< dispatch every frame

    /// Collects the bound methods of the object's components (done at creation).
    void collect();
    /// Dispatches now: exits/enters on a state change, then updates.
    void dispatch();

    void awake() override { collect(); }
    void update(float) override {
        if (automaticUpdate) dispatch();
    }

  private:
    struct Bound {
        ComponentRef<Component> component;
        const StateBinding* binding;
    };
    void callAll(std::string_view state, StateMoment moment);
    std::vector<Bound> bound_;
    std::string previous_;
    bool collected_ = false;
    std::size_t collectedCount_ = 0;
};

/// A clip of tracks played by name by the Animation component.
struct AnimationClip {
    std::string name;
    float duration = 1.0f;  ///< seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

/// Plays clips by name (`play("cube")`).
class Animation : public ComponentOf<Animation> {
  public:
    std::vector<AnimationClip> clips;
    bool playAutomatically = false;  ///< play the first clip at creation

    /// Adds a clip; returns it for tracks.
    AnimationClip& addClip(std::string name, float duration);
    /// Plays the clip named `name` from its start; false (and a warning) if there is none.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool isPlaying(std::string_view name) const { return playing_ == name; }
    /// Name of the clip playing ("" none).
    const std::string& playingClip() const { return playing_; }
    /// How many times play() started a clip (headless checks).
    int playCount() const { return playCount_; }

    void awake() override;
    void update(float dt) override;

  private:
    std::string playing_;
    float time_ = 0.0f;
    int playCount_ = 0;
};

}  // namespace castelli
