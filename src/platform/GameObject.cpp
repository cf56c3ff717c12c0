/*
 * Keeps one object's identity, its place in the tree and its component list, answering lookups
 * straight from its own links. Changes that reach beyond the object, such as activity, parenting
 * and attaching, go to the engine, which can keep the rest of the tree in step. Handles resolve
 * through the engine's object table rather than holding a pointer, and removing a component just
 * queues it.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

ObjectRef::ObjectRef(const GameObject* object) {
    if (object) *this = object->self_;
}

GameObject* ObjectRef::get() const {
    // The null handle is answered before an engine is looked for; a handle asked while no engine
    // exists also gives nullptr.
    if (generation == 0) return nullptr;
    Engine* e = Engine::current();
    return e ? e->objectAt(*this) : nullptr;
}

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->refreshActive(*this);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    engine_->reparent(*this, parent, keepWorldPosition);
}

GameObject* GameObject::childAt(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

GameObject* GameObject::child(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

std::size_t GameObject::siblingIndex() const {
    // A top-level object has no parent list, so its position is counted in the scene's templates
    // or roots. An object absent from that list would get the list's size.
    const auto& list =
        parent_ ? parent_->children_ : (isTemplate_ ? scene_->templates_ : scene_->roots_);
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<std::size_t>(it - list.begin());
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves `component` empty.
    Component& c = *component;
    engine_->attach(*this, std::move(component));
    return c;
}

Component* GameObject::addComponent(std::string_view className) {
    const ComponentClass* cls = ComponentRegistry::shared().find(className);
    if (!cls || !cls->create) {
        logWarning("ENGINE", "no component class named '" + std::string(className) + "'");
        return nullptr;
    }
    return &attachComponent(cls->create());
}

void GameObject::removeComponent(Component& component) {
    // The pending flag keeps a component from entering the queue twice; another object's component
    // is ignored.
    if (component.owner_ != this || component.removePending_) return;
    component.removePending_ = true;
    engine_->removeQueue_.emplace_back(ref(), &component);
}

Component* GameObject::getComponent(std::string_view className) const {
    for (const auto& c : components_) {
        if (c->className() == className) return c.get();
    }
    return nullptr;
}

}  // namespace castelli
