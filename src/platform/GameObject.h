// Game objects: named nodes of a scene's tree that carry a transform and components.
//
// Objects are made by a scene (`Scene::createObject`, `Engine::instantiate`) and owned by the
// engine's object table; code keeps a plain pointer only within one callback and an `ObjectRef`
// across frames. Destroying is deferred to one point of the frame (`Engine::destroy`).
//
// Lifecycle of an object's components (written once, here and beside the frame code):
// - creation (`awake`, then `onEnable` if enabled) runs when the object is made, parent first;
//   for objects made by a scene builder it runs after the whole builder has run, so the builder
//   can set fields first. An object that is inactive then gets its creation moments the first
//   time it becomes active in the hierarchy.
// - `start` runs once, before the component's first `fixedUpdate` or `update`.
// - `onEnable` / `onDisable` follow the component's enabled flag and the object's activity in
//   the hierarchy.
// - `onDestroy` runs when the object (or the component) is destroyed at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Transform.h"

namespace castelli {

class Component;
class Engine;
class GameObject;
class Scene;

/// `component` as a T, or nullptr if it is not one: dynamic_cast's answer, remembered per
/// concrete class (on this thread), since a frame asks the same few questions of thousands of
/// components and a failed dynamic_cast compares class names.
template <class T, class C = Component>  // C: Component, which is not complete here yet
T* componentAs(C* component) {
    if (!component) return nullptr;
    if constexpr (std::is_base_of_v<C, T>) {
        thread_local std::vector<std::pair<const std::type_info*, bool>> answers;
        const std::type_info* type = &typeid(*component);
        for (const auto& [known, isT] : answers)
            if (known == type) return isT ? static_cast<T*>(component) : nullptr;
        T* t = dynamic_cast<T*>(component);
        answers.emplace_back(type, t != nullptr);
        return t;
    } else {
        return dynamic_cast<T*>(component);
    }
}

/// A checked handle to a game object: `get()` gives nullptr once the object is destroyed.
struct ObjectRef {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is the null handle

    ObjectRef() = default;
    /// Handle to `object` (null handle for nullptr).
    ObjectRef(const GameObject* object);  // NOLINT: implicit on purpose, refs are made often

    /// The object, or nullptr if it was destroyed (or the handle is null).
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    /// True while the object exists.
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    bool isNull() const { return generation == 0; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    /// The exact name (spaces, parentheses and apostrophes are part of it).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The tag ("Untagged" by default).
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// Whether the object carries `tag`.
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer number; 0 is the default layer, 2 is "Ignore Raycast".
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object with its children; fires onEnable/onDisable where that changes.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// The parent object, or nullptr at the top level of its scene.
    GameObject* parent() const { return parent_; }
    /// Moves the object under `parent` (nullptr: top level of the parent's old scene), as the
    /// last child; keepWorldPosition keeps its place and turn in the world, otherwise the local
    /// values stay and it moves with the new parent.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    /// Direct children in order.
    std::span<GameObject* const> children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* childAt(std::size_t index) const;
    /// The first direct child named `name`, active or not.
    GameObject* child(std::string_view name) const;
    /// The top of this object's tree.
    GameObject& root();
    /// Position among the parent's children (or among the scene's top-level objects).
    std::size_t siblingIndex() const;
    /// Whether `ancestor` is this object or above it.
    bool isChildOf(const GameObject& ancestor) const;

    /// A checked handle to this object.
    ObjectRef ref() const { return ObjectRef(this); }
    /// The scene that holds the object (the persistent scene once kept across loads).
    Scene& scene() const { return *scene_; }
    /// A stored template (or part of one): never live, never found, only copied.
    bool isTemplate() const { return isTemplate_; }
    /// Destroyed this frame; it is still found until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // ---- components ----

    /// Adds a component of type T made with `args`; creation moments run now on a live, active
    /// object (later for objects of a scene still being built).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attachComponent(std::move(owned));
        return ref;
    }
    /// Adds an already made component (used by clones and the class table).
    Component& attachComponent(std::unique_ptr<Component> component);
    /// Adds a component by registered class name; nullptr (and a warning) if unknown.
    Component* addComponent(std::string_view className);
    /// Removes a component at the end of the frame (onDisable, onDestroy then).
    void removeComponent(Component& component);

    /// The first component of type T (or derived), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = componentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    /// The first component whose registered class name is `className`, or nullptr.
    Component* getComponent(std::string_view className) const;
    /// Every component of type T (or derived) on this object.
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// The first T on this object or below it (depth first); inactive objects only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (GameObject* c : children_) {
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// Every T on this object and below it (depth first); inactive objects only on request.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The first T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    /// Every component on the object, in the order they were added.
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

  private:
    friend class Engine;
    friend class Scene;
    friend struct ObjectRef;

    GameObject(Engine& engine, Scene& scene, std::string name);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        }
        for (GameObject* c : children_) c->collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool born_ = false;  // part of the live world: moments may fire
    bool destroyPending_ = false;
    ObjectRef self_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

/// Shows or hides `object`; a missing object (nullptr) is left alone.
inline void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}
/// The first direct child of `object` named `name`, or nullptr (also for a missing object).
inline GameObject* childOf(const GameObject* object, std::string_view name) {
    return object ? object->child(name) : nullptr;
}

}  // namespace castelli
