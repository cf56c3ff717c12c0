// The object table of the engine: making objects and components, their lifecycle moments,
// the hierarchy, copies of templates, and destroying at the one point of the frame.
#include <algorithm>
#include <cassert>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace castelli {

// ---------------------------------------------------------------------------------------------
// The object table

GameObject& Engine::newObject(Scene& scene, std::string name, GameObject* parent, bool isTemplate,
                              bool born) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation that destroyNow raised when it freed it, so handles
        // to the previous occupant stay dead while the new object gets handles that match.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // The constructor is private and open to Engine as a friend, so std::make_unique could not
    // call it; the slot owns the object from here.
    slot.object.reset(new GameObject(*this, scene, std::move(name)));
    GameObject& o = *slot.object;
    o.self_.index = index;
    o.self_.generation = slot.generation;
    o.isTemplate_ = isTemplate;
    // A template is not born even when the caller asks for it, and syncComponent fires no moments
    // on an unborn object.
    o.born_ = born && !isTemplate;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
        // A new object's own flag starts as true, so its activity in the hierarchy is simply the
        // parent's. copyTree works it out again once it has copied the own flag.
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else if (isTemplate) {
        // Only the top of a template tree is listed in the scene; its descendants are reached
        // through their parents.
        scene.templates_.push_back(&o);
    } else {
        scene.roots_.push_back(&o);
    }
    ++liveObjects_;
    treeChanged();
    return o;
}

// A handle resolves only while its generation equals the slot's. If the object in slot 5 had
// generation 3, destroying it raises the slot to 4, so the handle {5, 3} gives nullptr both while
// the slot is free and after another object moves in.
GameObject* Engine::objectAt(ObjectRef ref) const {
    if (ref.generation == 0 || ref.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.index];
    if (slot.generation != ref.generation) return nullptr;
    return slot.object.get();
}

GameObject* Engine::object(ObjectRef ref) const {
    return objectAt(ref);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle of components

// Brings a component's moments in line with its state: awake once its object is live and
// active; onEnable/onDisable strictly paired, following enabled && active.
void Engine::syncComponent(Component& c) {
    treeChanged();
    GameObject& o = *c.owner_;
    // Moments held back here are not lost: birth calls this again once the object is live, and
    // refreshActive does so when it becomes active.
    if (!o.born_ || o.isTemplate_ || c.removePending_) return;
    if (!c.awoken_ && o.activeInHierarchy_) {
        // Set before the call, so that an awake which adds components or toggles activity, and so
        // comes back here, does not run awake a second time.
        c.awoken_ = true;
        c.awake();
    }
    // Worked out after awake, which may have changed any of these. A component that disables
    // itself in awake gets neither onEnable nor onDisable, because enableNotified_ is still false.
    const bool on = c.awoken_ && c.enabled_ && o.activeInHierarchy_ && !c.removePending_;
    if (on && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
    } else if (!on && c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
}

// Takes ownership of the component and resets its lifecycle state, so a clone goes through its own
// moments whatever its source had reached. On an object that is not born yet, the closing sync
// does nothing and the moments wait for birth.
void Engine::attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = &object;
    c.id_ = nextComponentId_++;
    c.class_ = nullptr;
    c.awoken_ = c.started_ = c.enableNotified_ = c.removePending_ = false;
    // The component joins the list before the sync, so its awake can already find it through the
    // object. The reference c stays good because the move passes on the pointer, not the
    // component.
    object.components_.push_back(std::move(component));
    treeChanged();
    syncComponent(c);
}

void Engine::refreshActive(GameObject& root) {
    treeChanged();
    // First set every flag of the subtree, then fire the moments, so callbacks see one state.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> todo{&root};
    // A parent is popped before its children are pushed, so the parent flag read below is already
    // the new one.
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        const bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changed.push_back(o);
        }
        // Pushing in reverse makes the stack give the children back in their listed order, which
        // is also the order of the callbacks.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    // Callbacks run between these objects and may get some of them destroyed, so handles are kept
    // and looked up again instead of raw pointers.
    std::vector<ObjectRef> refs(changed.begin(), changed.end());
    for (ObjectRef ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Goes by index because a callback may add a component, and a growing vector would
        // invalidate iterators. An added component was already synced by attach, so syncing it
        // again changes nothing.
        for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
    }
}

// Creation moments of a tree made outside a scene build: born first, then awake in pre-order.
void Engine::birth(GameObject& root) {
    treeChanged();
    // The whole tree is marked born before the first awake, so an awake that activates or extends
    // another part of the tree finds live objects there.
    std::vector<ObjectRef> order;
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        if (o->isTemplate_) continue;
        o->born_ = true;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    for (ObjectRef ref : order) {
        GameObject* o = ref.get();
        // An inactive object stays born but not awake; refreshActive brings its awake when it
        // first becomes active.
        if (!o || !o->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

void Engine::reparent(GameObject& o, GameObject* parent, bool keepWorldPosition) {
    if (parent == o.parent_) return;
    // isChildOf counts the object itself, so this also refuses putting an object under itself. A
    // cycle would make the tree walks here endless.
    if (parent && parent->isChildOf(o)) {
        logWarning("ENGINE",
                   "cannot put '" + o.name_ + "' under its own child '" + parent->name_ + "'");
        return;
    }
    if (parent && parent->isTemplate_ != o.isTemplate_) {
        logWarning("ENGINE", "cannot mix template and live objects ('" + o.name_ + "')");
        return;
    }
    // World values are derived through the parents, so they must be read while the old parent is
    // still in place.
    const glm::vec3 worldPos = o.transform_.position();
    const glm::quat worldRot = o.transform_.rotation();
    const glm::vec3 worldScale = o.transform_.lossyScale();
    treeChanged();
    o.transform_.noteMoved();

    // The object sits in exactly one list: its parent's children, or its scene's templates or
    // roots. It has to be picked before parent_ changes.
    auto& from = o.parent_ ? o.parent_->children_
                           : (o.isTemplate_ ? o.scene_->templates_ : o.scene_->roots_);
    from.erase(std::remove(from.begin(), from.end(), &o), from.end());
    Scene* scene = parent ? parent->scene_ : o.scene_;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
    } else if (o.isTemplate_) {
        scene->templates_.push_back(&o);
    } else {
        scene->roots_.push_back(&o);
    }
    // Each object stores its own scene pointer, so a move between scenes must rewrite the whole
    // subtree.
    if (scene != o.scene_) {
        std::vector<GameObject*> todo{&o};
        while (!todo.empty()) {
            GameObject* x = todo.back();
            todo.pop_back();
            x->scene_ = scene;
            for (GameObject* c : x->children_) todo.push_back(c);
        }
    }
    if (keepWorldPosition) {
        o.transform_.setPosition(worldPos);
        o.transform_.setRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        for (int i = 0; i < 3; ++i) {
            // Turns world scale into local scale axis by axis: a world scale of 2 under a parent
            // scale of 4 gives 0.5. Where the parent's scale is practically zero, the world value
            // is kept to avoid the division.
            if (std::abs(parentScale[i]) > 1e-12f) local[i] = worldScale[i] / parentScale[i];
        }
        o.transform_.setLocalScale(local);
    }
    // The new parent may differ in activity: an active object moved under an inactive one gets its
    // onDisable here, after all links and scene pointers are settled.
    refreshActive(o);
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    // The whole tree is kept, even when the caller passes an object deep inside it, since a child
    // cannot live in another scene than its parent.
    GameObject& root = object.root();
    if (root.isTemplate_) {
        logWarning("ENGINE", "a template cannot be kept across loads ('" + root.name_ + "')");
        return;
    }
    if (root.scene_ == persistent_.get()) return;
    treeChanged();
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    persistent_->roots_.push_back(&root);
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject* x = todo.back();
        todo.pop_back();
        // No refresh of activity is needed: the root still has no parent, so no flag in the tree
        // changes.
        x->scene_ = persistent_.get();
        for (GameObject* c : x->children_) todo.push_back(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Templates and copies

GameObject& Engine::copyTree(const GameObject& source, GameObject* parent, Scene& scene,
                             std::vector<std::pair<ObjectRef, ObjectRef>>& map) {
    // Made unborn, so attaching the clones below fires nothing; the moments wait until the full
    // tree exists and its references are remapped. The copy is a live object even when the source
    // is a template.
    GameObject& o = newObject(scene, source.name_, parent, false, false);
    o.tag_ = source.tag_;
    o.layer_ = source.layer_;
    o.activeSelf_ = source.activeSelf_;
    o.activeInHierarchy_ = source.activeSelf_ && (!parent || parent->activeInHierarchy_);
    o.transform_.copyLocalFrom(source.transform_);
    // Records source and copy as a pair for each object of the tree, which instantiate uses to
    // redirect references.
    map.emplace_back(source.ref(), o.ref());
    for (const auto& c : source.components_) {
        if (c->removePending_) continue;
        attach(o, c->clone());
    }
    for (const GameObject* child : source.children_) copyTree(*child, &o, scene, map);
    return o;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    if (parent && parent->isTemplate_) {
        logWarning("ENGINE", "a copy cannot go under the template '" + parent->name_ + "'");
        parent = nullptr;
    }
    Scene& scene = parent ? *parent->scene_ : *active_;
    std::vector<std::pair<ObjectRef, ObjectRef>> map;
    GameObject& copy = copyTree(original, parent, scene, map);
    copy.name_ = original.name_ + "(Clone)";
    // References to objects inside the original tree move to their copies; references to anything
    // outside it, and null handles, stay as they are.
    const auto remap = [&map](ObjectRef ref) {
        for (const auto& [from, to] : map) {
            if (from == ref) return to;
        }
        return ref;
    };
    // Runs after the whole tree is copied, because a component may refer to an object that is
    // copied later than itself.
    for (const auto& [from, to] : map) {
        for (const auto& c : to.get()->components_) c->remapReferences(remap);
    }
    // During a scene build the copy stays unborn, and its creation moments are left to whoever set
    // the flag.
    if (!scene.building_) birth(copy);
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    // Place before the creation moments run, so awake sees the final place.
    if (parent && parent->isTemplate_) parent = nullptr;
    // Must come to the same scene as the inner instantiate, because the flag set below is read
    // from that scene.
    Scene& scene = parent ? *parent->scene_ : *active_;
    // The old value is put back rather than false, so a call from within a scene build does not
    // end that build's hold on moments.
    const bool building = scene.building_;
    scene.building_ = true;  // hold the moments back while placing
    GameObject& copy = instantiate(original, parent);
    scene.building_ = building;
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    if (!building) birth(copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Destroying

void Engine::destroy(GameObject* object) {
    if (!object) return;
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    treeChanged();
    destroyQueue_.push_back(object->ref());
}

// Drops everything pending for a component. Entries hold a raw owner pointer, so this must happen
// before the component is freed.
void Engine::purgeSchedule(Component& owner) {
    schedule_.erase(std::remove_if(schedule_.begin(), schedule_.end(),
                                   [&](const Scheduled& s) { return s.owner == &owner; }),
                    schedule_.end());
    // The batch is marked instead of erased, because runDue may be walking it by index at this
    // moment.
    for (Scheduled& s : dueNow_) {
        if (s.owner == &owner) s.cancelled = true;
    }
    stopRoutines(owner);
}

void Engine::destroyNow(GameObject& root) {
    treeChanged();
    std::vector<ObjectRef> order;  // pre-order
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        o->destroyPending_ = true;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    // Children before parents, last components first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        for (std::size_t i = o->components_.size(); i-- > 0;) retire(*o->components_[i]);
    }
    // A separate pass after all onDisable and onDestroy calls, since those may still schedule
    // calls or start routines that would outlive their owner.
    for (ObjectRef ref : order) {
        if (GameObject* o = ref.get()) {
            for (const auto& c : o->components_) purgeSchedule(*c);
            if (ScenePhysics* physics = o->scene_->physics()) physics->objectDestroyed(*o);
        }
    }
    GameObject* top = root.ref().get();
    if (!top) return;
    auto& from = top->parent_ ? top->parent_->children_
                              : (top->isTemplate_ ? top->scene_->templates_ : top->scene_->roots_);
    // Only the top is unlinked from its list; the links below it disappear together with the
    // objects.
    from.erase(std::remove(from.begin(), from.end(), top), from.end());
    for (ObjectRef ref : order) {
        if (!ref.get()) continue;
        Slot& slot = slots_[ref.index];
        slot.object.reset();
        // Raising the generation kills all handles to the old object. On overflow it goes from
        // 4294967295 to 0 and then to 1, because 0 marks the null handle.
        if (++slot.generation == 0) slot.generation = 1;
        freeSlots_.push_back(ref.index);
        --liveObjects_;
    }
}

// Gives the closing moments that match the opening ones: a component that was never awake gets
// neither callback. Flags are cleared before each call, so a nested or second retire does not
// repeat it.
void Engine::retire(Component& c) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
}

void Engine::removeComponentNow(Component& c) {
    treeChanged();
    GameObject& o = *c.owner_;
    retire(c);
    // Comes after retire, whose callbacks may schedule more, and before the erase below, which
    // frees the component and leaves c dangling.
    purgeSchedule(c);
    auto& list = o.components_;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
        list.end());
}

void Engine::flushDestroys() {
    // Loops because onDisable and onDestroy may queue further work, which is then done in the same
    // flush.
    while (!removeQueue_.empty() || !destroyQueue_.empty()) {
        // The queue is moved out first, so callbacks can add to the member without disturbing this
        // loop.
        auto removals = std::move(removeQueue_);
        removeQueue_.clear();
        for (auto& removal : removals) {
            GameObject* o = removal.first.get();
            Component* component = removal.second;
            if (!o) continue;
            // The stored pointer is only compared until it is found on the object, since the
            // component may be gone already. Queued twice, it is removed the first time and not
            // found the second.
            const bool attached = std::any_of(o->components_.begin(), o->components_.end(),
                                              [&](const auto& p) { return p.get() == component; });
            if (attached) removeComponentNow(*component);
        }
        auto destroys = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectRef ref : destroys) {
            // If parent and child were both queued and the parent came first, the child went with
            // it and its handle gives nullptr here.
            if (GameObject* o = ref.get()) destroyNow(*o);
        }
    }
}

}  // namespace castelli
