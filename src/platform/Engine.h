// The engine: the loaded scenes, the object table, the frame, time, input and services.
//
// One Engine exists at a time (made by main or by a test fixture); game code reaches it
// through `castelli::engine()`.
//
// The frame (`runFrame(dt)`), in this order:
//   1. device input of the frame is applied (keys, pointer, touches); UI presses run their
//      bindings; pointer presses on objects fire onTapped;
//   2. fixed steps while the accumulator holds 0.02 s: pending `start`s, fixedUpdate in
//      hierarchy order, the scene's physics step, then trigger/collision moments;
//   3. pending `start`s, then update in hierarchy order;
//   4. delayed calls and routines falling due, in the order they were scheduled;
//   5. deferred destroys and component removals; then a requested immediate scene load;
//   6. a background load requested in an earlier frame replaces the scene;
//   (7. the frontend draws.)
// The tree is never changed while it is walked: walks go over a copied list, destroys are
// queued to step 5, and objects made during a walk join the next one.
//
// Scene load: the old scene's objects are destroyed (onDisable, onDestroy), persistent objects
// are kept, the builder runs, the new objects get their creation moments (parent first), then
// every live component (persistent ones included) gets onSceneLoaded; start comes before the
// first update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace castelli {

class Camera;
class Prefs;
class UiEventSystem;

/// How an engine starts.
struct EngineConfig {
    /// Copy the program's registered scenes (SceneRegistry::shared()) into the build order.
    bool useRegisteredScenes = true;
    /// Open the preference file in the data directory (off: preferences live in memory only).
    bool persistentPrefs = true;
    /// Screen size in pixels (headless: the reference canvas).
    glm::ivec2 screenSize{1920, 1080};
};

namespace detail {
/// Slack for comparing accumulated frame times with due times, in seconds.
inline constexpr double kTimeSlack = 1e-6;
}  // namespace detail

/// Catches SIGTERM: at its next frame the engine writes the preferences out and quits (a window
/// closes and the program ends as usual); `headless`, the process then exits at once with the
/// signal's status, 143.
void catchTermination(bool headless);

class Engine {
  public:
    /// The frame length of headless runs, in seconds.
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that exists now, or nullptr.
    static Engine* current();

    // ---- scenes ----
    /// The build order this engine loads from.
    SceneRegistry& scenes() { return scenes_; }
    /// Immediate load of scene `name`: happens at the end of this frame (step 5).
    void loadScene(std::string_view name);
    /// Immediate load of the scene at `buildIndex`.
    void loadScene(int buildIndex);
    /// Background load: the current scene stays live; the new one replaces it at step 6 of a
    /// later frame.
    void loadSceneAsync(std::string_view name);
    void loadSceneAsync(int buildIndex);
    /// Loads a scene at once; only between frames (tests, the script runner's first load).
    bool loadSceneNow(std::string_view name);
    /// The scene in play (an empty scene named "" before any load).
    Scene& activeScene() { return *active_; }
    const Scene& activeScene() const { return *active_; }
    /// Name of the scene in play.
    const std::string& activeSceneName() const { return active_->name(); }
    /// The scene that holds objects kept across loads.
    Scene& persistentScene() { return *persistent_; }
    /// Whether an immediate or a background load is waiting.
    bool loadPending() const { return !pendingLoad_.empty() || !pendingAsync_.empty(); }

    // ---- objects ----
    /// The object at path "A/B/C": A is the first active object of the loaded scenes (at any
    /// depth, hierarchy order, persistent ones included), B and C direct children, active or
    /// not. A leading "/" looks for A among top-level objects only. Names are exact.
    GameObject* find(std::string_view path) const;
    /// The first object named `name` in hierarchy order (active ones only unless asked).
    GameObject* findByName(std::string_view name, bool includeInactive = false) const;
    /// Every object named `name` in the loaded scenes.
    std::vector<GameObject*> findAllByName(std::string_view name,
                                           bool includeInactive = true) const;
    /// The first active object tagged `tag`.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active object tagged `tag`.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// The first component of type T on an active object (any object if asked).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(
            [&](GameObject& o) {
                if (!found) found = o.getComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    /// Every component of type T on active objects (any object if asked).
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(
            [&](GameObject& o) {
                for (T* t : o.getComponents<T>()) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    /// The first component registered as `className` (active objects unless asked).
    Component* findComponentByClass(std::string_view className, bool includeInactive = false) const;
    /// Visits the objects of the loaded scenes in hierarchy order (the scene in play, then the
    /// persistent one); `fn` returns false to stop. Inactive subtrees are skipped unless asked.
    void forEachObject(const std::function<bool(GameObject&)>& fn,
                       bool includeInactive = false) const;

    /// A deep copy of `original` (a template or a live object) named original + "(Clone)",
    /// under `parent` (top level of the scene in play when nullptr), keeping its local values;
    /// creation moments run at once (parent first).
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// The same, placed at world `position` and `rotation`.
    GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    /// Destroys the object and its children at step 5 of this frame; until then it is still
    /// found. Null is ignored.
    void destroy(GameObject* object);
    void destroy(GameObject& object) { destroy(&object); }
    /// Keeps the object's whole tree across scene loads.
    void dontDestroyOnLoad(GameObject& object);
    /// The object behind a handle, or nullptr.
    GameObject* object(ObjectRef ref) const;
    /// Live objects and templates in the table.
    std::size_t objectCount() const { return liveObjects_; }
    /// Raised by every change of the object tree or of its components (not by transforms):
    /// what is derived from the tree's shape alone stays valid while it holds.
    std::uint64_t treeVersion() const { return treeVersion_; }

    // ---- the frame and time ----
    /// Runs one frame of `dt` seconds (headless runs use kHeadlessFrame).
    void runFrame(float dt = kHeadlessFrame);
    /// Runs frames of kHeadlessFrame until at least `seconds` have passed.
    void runFor(float seconds);
    /// Game time at the start of this frame, in seconds.
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    /// Length of this frame; inside fixedUpdate, the physics step.
    float deltaTime() const { return inFixedStep_ ? kPhysicsStep : deltaTime_; }
    /// Length of one physics step, 0.02 s.
    float fixedDeltaTime() const { return kPhysicsStep; }
    /// Frames begun since the engine was made (1 during the first frame).
    std::int64_t frameCount() const { return frameCount_; }
    /// Fixed steps run since the engine was made.
    std::int64_t fixedStepCount() const { return fixedSteps_; }
    /// Whether a frame is running.
    bool inFrame() const { return inFrame_; }

    /// Pauses or resumes the world: while paused no physics step runs (so no each-step
    /// callback, no physics, no clock that counts steps); input, each-frame callbacks and
    /// delayed calls go on. Every scene load resumes it.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    /// Asks the program to stop after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- services ----
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    /// The preference store.
    Prefs& prefs() { return *prefs_; }
    /// The camera marked main on an active object, or the first active camera; nullptr if none.
    Camera* mainCamera() const;
    /// Screen size in pixels.
    glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

    /// Maps a screen point (pixels, y up) to the object whose collider it hits (set by physics).
    using TapPicker = std::function<GameObject*(Engine&, glm::vec2 screenPoint)>;
    void setTapPicker(TapPicker picker) { tapPicker_ = std::move(picker); }

    /// Every sound played so far (oldest first; the oldest are dropped past a large count).
    const std::vector<AudioPlayEvent>& audioLog() const { return audioLog_; }
    /// The sounds played since the last call (the mixer drains these).
    std::vector<AudioPlayEvent> takeAudioEvents();
    /// Records a sound being played (AudioSource does this).
    void recordAudio(AudioPlayEvent event);

    /// The UI's pointer handling (hit tests, pressed buttons).
    UiEventSystem& ui() { return *ui_; }

  private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend struct ObjectRef;

    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    struct Scheduled {
        std::uint64_t seq = 0;
        double due = 0.0;
        Component* owner = nullptr;
        std::string operation;  // empty for a routine
        OpArg arg;
        std::uint64_t routine = 0;
        std::int64_t minFrame = 0;  // not before this frame
        bool cancelled = false;
    };
    struct RunningRoutine {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    GameObject& newObject(Scene& scene, std::string name, GameObject* parent, bool isTemplate,
                          bool born);
    GameObject* objectAt(ObjectRef ref) const;
    GameObject& copyTree(const GameObject& source, GameObject* parent, Scene& scene,
                         std::vector<std::pair<ObjectRef, ObjectRef>>& map);
    void birth(GameObject& root);
    void syncComponent(Component& component);
    void refreshActive(GameObject& root);
    void attach(GameObject& object, std::unique_ptr<Component> component);
    void reparent(GameObject& object, GameObject* parent, bool keepWorldPosition);
    void destroyNow(GameObject& object);
    void removeComponentNow(Component& component);
    // A component's last moments: onDisable if it was enabled, onDestroy if it was awoken.
    void retire(Component& component);
    void flushDestroys();
    void performLoad(const SceneEntry& entry);
    void gatherComponents();
    void treeChanged() { ++treeVersion_; }
    void runPendingStarts();
    void runFixedStep();
    void runDue();
    void purgeSchedule(Component& owner);
    void dispatchContacts();
    void dispatchInput();
    void tapAt(glm::vec2 screen);

    // scheduling, used by Component
    void scheduleCall(Component& owner, std::string_view operation, float seconds, OpArg arg);
    void cancelCalls(Component& owner, std::string_view operation);
    bool hasCalls(const Component& owner, std::string_view operation) const;
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(Component& owner, std::uint64_t id);
    void stopRoutines(Component& owner);
    void resumeRoutine(std::uint64_t id);
    void scheduleRoutine(std::uint64_t id, Component& owner, const Routine::promise_type& promise);

    SceneRegistry scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::uint64_t nextComponentId_ = 1;

    std::vector<ObjectRef> destroyQueue_;
    std::vector<std::pair<ObjectRef, Component*>> removeQueue_;
    std::string pendingLoad_;
    std::string pendingAsync_;
    std::int64_t pendingAsyncFrame_ = 0;

    std::vector<Scheduled> schedule_;
    std::vector<Scheduled> dueNow_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextRoutineId_ = 1;

    // The components a frame visits, in hierarchy order, gathered again only when the tree
    // changes: walk_ holds those that still have to start or run each frame or step;
    // updates_ and fixedUpdates_ the ones of them with each-frame or each-step work.
    std::vector<Component*> walk_;
    std::vector<Component*> updates_;
    std::vector<Component*> fixedUpdates_;
    std::size_t pendingStarts_ = 0;  // components of walk_ not started yet
    std::uint64_t treeVersion_ = 1;  // raised by every change of the tree or its components
    std::uint64_t walkVersion_ = 0;  // the tree version walk_ was gathered at
    std::vector<GameObject*> stack_;
    std::vector<ContactEvent> contacts_;
    std::vector<InputEvent> appliedInput_;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    double accumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedSteps_ = 0;
    bool inFrame_ = false;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;

    Input input_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<UiEventSystem> ui_;
    glm::ivec2 screenSize_;
    TapPicker tapPicker_;
    std::vector<AudioPlayEvent> audioLog_;
    std::size_t audioTaken_ = 0;
};

/// The engine that exists now (asserts that one does).
Engine& engine();
/// The engine's input.
inline Input& input() {
    return engine().input();
}

}  // namespace castelli
