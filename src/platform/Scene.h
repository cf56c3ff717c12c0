// Scenes: the build order of named scene builders, and a loaded scene's objects and templates.
//
// A scene is made by a builder function that creates its objects (and templates) and sets
// their fields; the engine runs the creation moments after the builder returns. Builders are
// registered with one static line each, ordered by an explicit build position:
//
//     void buildHome(Scene& scene) {
//         GameObject& canvas = scene.createObject("Canvas");
//         canvas.addComponent<Canvas>();
//         GameObject& panel = scene.createObject("Panel", &canvas);
//         ...
//         GameObject& pad = scene.createTemplate("A");   // copied later with instantiate()
//     }
//     CASTELLI_REGISTER_SCENE("Home", 1, buildHome);
//
// Build index 0 is the entry with the lowest position. The physics of a scene plugs in through
// `ScenePhysics` (null by default).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace castelli {

class Engine;
class Scene;

/// A scene builder: creates the scene's objects and sets their fields.
using SceneBuilder = std::function<void(Scene&)>;

/// What the physics of a scene reports back after a step.
struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    ObjectRef receiver;  ///< the object whose components get the moment
    ObjectRef other;     ///< the object passed to them
};

/// The seam through which a physics world serves a scene. The frame calls `step` once per
/// fixed step (after every fixedUpdate of that step) and then delivers the contact events in
/// the order given; report each pair once per direction that should hear it.
class ScenePhysics {
  public:
    virtual ~ScenePhysics() = default;
    /// Advances the world by `dt` seconds (0.02) and appends what began or ended to `events`.
    virtual void step(float dt, std::vector<ContactEvent>& events) = 0;
    /// An object (with its colliders and bodies) is about to be destroyed.
    virtual void objectDestroyed(GameObject& /*object*/) {}
};

class Scene {
  public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// The scene's name ("" for the empty scene before any load).
    const std::string& name() const { return name_; }
    /// Position in the build order, or -1 (empty scene, persistent scene).
    int buildIndex() const { return buildIndex_; }
    /// The engine that holds the scene.
    Engine& engine() const { return *engine_; }

    /// Makes an object named `name` under `parent` (top level when nullptr). Under a template
    /// the object becomes part of that template.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Makes a stored template: not live, never found; copied by Engine::instantiate.
    GameObject& createTemplate(std::string name);
    /// The template named `name`, or nullptr.
    GameObject* findTemplate(std::string_view name) const;

    /// The top-level objects in hierarchy order.
    std::span<GameObject* const> rootObjects() const { return roots_; }
    /// The templates in the order they were made.
    std::span<GameObject* const> templates() const { return templates_; }
    /// Whether the builder of this scene is still running.
    bool building() const { return building_; }

    /// Installs the scene's physics (replacing any).
    void setPhysics(std::unique_ptr<ScenePhysics> physics) { physics_ = std::move(physics); }
    /// The scene's physics, or nullptr.
    ScenePhysics* physics() const { return physics_.get(); }

    /// Calls `fn` on every object of the scene (active or not) in hierarchy order.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

  private:
    friend class Engine;
    friend class GameObject;

    Scene(Engine& engine, std::string name, int buildIndex);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool building_ = false;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    std::unique_ptr<ScenePhysics> physics_;
};

/// One entry of the build order.
struct SceneEntry {
    std::string name;
    int position = 0;  ///< sort key; the lowest is build index 0
    SceneBuilder builder;
};

/// The build order of the scenes the engine can load.
class SceneRegistry {
  public:
    /// The program's scenes, filled by CASTELLI_REGISTER_SCENE lines.
    static SceneRegistry& shared();

    /// Adds a scene at build position `position` (a later entry with the same name replaces it).
    bool add(std::string name, int position, SceneBuilder builder);
    /// Removes every scene.
    void clear() { entries_.clear(); }
    /// The scene named `name`, or nullptr.
    const SceneEntry* find(std::string_view name) const;
    /// The scene at build index `index`, or nullptr.
    const SceneEntry* at(int buildIndex) const;
    /// Build index of the scene named `name`, or -1.
    int buildIndexOf(std::string_view name) const;
    /// Entries in build order.
    std::span<const SceneEntry> entries() const { return entries_; }

  private:
    std::vector<SceneEntry> entries_;  // kept sorted by position (stable)
};

/// Registers builder `fn` for scene `name` at build position `position`.
#define CASTELLI_REGISTER_SCENE(name, position, fn)                                          \
    [[maybe_unused]] static const bool CASTELLI_CONCAT(castelliSceneRegistered_, __LINE__) = \
        ::castelli::SceneRegistry::shared().add(name, position, fn)

#ifndef CASTELLI_CONCAT
#define CASTELLI_CONCAT_INNER(a, b) a##b
#define CASTELLI_CONCAT(a, b) CASTELLI_CONCAT_INNER(a, b)
#endif

}  // namespace castelli
