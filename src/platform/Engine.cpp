/*
 * Owns the game objects and drives them frame by frame. A table of slots with generation numbers
 * backs the object handles, and two scenes, the active one and the persistent one, hold the trees.
 * runFrame leads control from input through physics steps, updates and delayed calls to destroys
 * and scene loads. Callbacks may ask for destroys and loads at any moment, but these wait in
 * queues until the end of the frame, which keeps the raw pointers in the walk lists usable. Code
 * that changes the tree calls treeChanged so that gatherComponents rebuilds those lists.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// Set by the constructor and cleared as the last step of the destructor; components reach the
// engine through it.
Engine* gCurrent = nullptr;

// Slack for comparing accumulated frame times with due times, in seconds.
constexpr double kTimeSlack = 1e-6;
// At most this many physics steps per frame; a longer hitch drops the rest of its time.
constexpr int kMaxFixedStepsPerFrame = 8;
// The audio log keeps at most this many plays.
constexpr std::size_t kAudioLogLimit = 1 << 16;

// Covers the switches that can change between gathering and calling. Whether the component has
// started or is being removed is for the caller to check.
bool dueComponent(const Component& c, const GameObject& o) {
    return c.enabled() && o.activeInHierarchy() && !o.destroyPending();
}

// Whether the component's class has work of its own each frame, or each physics step (a class
// the table does not know is assumed to have).
bool runsEachFrame(const Component& c) {
    const ComponentClass* cls = c.componentClass();
    return !cls || cls->overridesUpdate;
}
bool runsEachStep(const Component& c) {
    const ComponentClass* cls = c.componentClass();
    return !cls || cls->overridesFixedUpdate;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Engine::Engine(EngineConfig config) : screenSize_(config.screenSize) {
    assert(gCurrent == nullptr && "one Engine at a time");
    // Set before the members below are built, so that code they run can already call engine().
    gCurrent = this;
    if (config.useRegisteredScenes) scenes_ = SceneRegistry::shared();
    // An empty scene without a name stands in until the first load, so active_ can be used from
    // the start.
    active_.reset(new Scene(*this, "", -1));
    persistent_.reset(new Scene(*this, "DontDestroyOnLoad", -1));
    if (config.persistentPrefs) {
        if (auto path = dataFilePath(Prefs::kFileName)) {
            prefs_ = std::make_unique<Prefs>(*path);
        } else {
            logWarning("PREFS", "no data directory: preferences are kept in memory only");
        }
    }
    // Reached when persistence was not asked for and also when no path could be had, so prefs_ is
    // set either way.
    if (!prefs_) prefs_ = std::make_unique<Prefs>();
    ui_ = std::make_unique<UiEventSystem>(*this);
}

Engine::~Engine() {
    for (RunningRoutine& r : routines_) {
        // A coroutine handle does not free its frame by itself, and startRoutine took over
        // ownership. The frames go before the objects, since their locals may refer to components.
        if (r.handle) r.handle.destroy();
    }
    routines_.clear();
    active_.reset();
    persistent_.reset();
    slots_.clear();
    gCurrent = nullptr;
}

Engine* Engine::current() {
    return gCurrent;
}

Engine& engine() {
    assert(gCurrent && "no Engine exists");
    return *gCurrent;
}

// ---------------------------------------------------------------------------------------------
// The object table

GameObject& Engine::newObject(Scene& scene, std::string name, GameObject* parent, bool isTemplate,
                              bool born) {
    std::uint32_t index = 0;
    // Reuses the slot freed last before growing the table. Its generation was raised when the old
    // object died, so handles to that object do not match the new one.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject(*this, scene, std::move(name)));
    GameObject& o = *slot.object;
    o.self_.index = index;
    o.self_.generation = slot.generation;
    o.isTemplate_ = isTemplate;
    // Until born_ is set, syncComponent fires no moments, so components can be attached to an
    // unfinished tree. A template stays unborn whatever the caller passes.
    o.born_ = born && !isTemplate;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else if (isTemplate) {
        // Parentless templates get a list of their own, which keeps them out of the searches and
        // the frame walk, since those begin at roots_.
        scene.templates_.push_back(&o);
    } else {
        scene.roots_.push_back(&o);
    }
    ++liveObjects_;
    treeChanged();
    return o;
}

GameObject* Engine::objectAt(ObjectRef ref) const {
    // Generation 0 marks an empty handle. For the rest the generations must agree: after the
    // object in slot 5 with generation 1 dies, the slot carries 2, and a handle {5, 1} gives
    // nullptr even once the slot is in use again.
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
    if (!o.born_ || o.isTemplate_ || c.removePending_) return;
    if (!c.awoken_ && o.activeInHierarchy_) {
        // Set before the call, because awake may switch the component or its object and so come
        // back into this method; awake must not run twice.
        c.awoken_ = true;
        c.awake();
    }
    // Worked out after awake, which may have changed the state. If awake calls setEnabled(false),
    // `on` is false here and onEnable does not run.
    const bool on = c.awoken_ && c.enabled_ && o.activeInHierarchy_ && !c.removePending_;
    if (on && !c.enableNotified_) {
        // Raised before the callback as well. An onEnable that switches its own component off
        // re-enters here, finds the flag set and gets its matching onDisable at once.
        c.enableNotified_ = true;
        c.onEnable();
    } else if (!on && c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
}

void Engine::attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = &object;
    // A copy gets a new id too. ComponentRef compares ids, so a later component at the same
    // address is not mistaken for the old one.
    c.id_ = nextComponentId_++;
    c.class_ = nullptr;
    c.awoken_ = c.started_ = c.enableNotified_ = c.removePending_ = false;
    // The component joins the list before its moments run, so awake can already find it through
    // getComponent. The reference `c` stays good because the move passes on the pointer, not the
    // object.
    object.components_.push_back(std::move(component));
    treeChanged();
    syncComponent(c);
}

void Engine::refreshActive(GameObject& root) {
    treeChanged();
    // First set every flag of the subtree, then fire the moments, so callbacks see one state.
    std::vector<GameObject*> changed;
    // A stack replaces recursion. Parents are popped before their children, so the parent's flag
    // read below is already the new one; pushing the children in reverse keeps their order.
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        const bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changed.push_back(o);
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    // Callbacks can change the tree, so the walk goes on with handles instead of raw pointers.
    std::vector<ObjectRef> refs(changed.begin(), changed.end());
    for (ObjectRef ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Counts by index because a callback may add a component, and growth of the vector would
        // invalidate iterators.
        for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
    }
}

// Creation moments of a tree made outside a scene build: born first, then awake in pre-order.
void Engine::birth(GameObject& root) {
    treeChanged();
    std::vector<ObjectRef> order;
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        if (o->isTemplate_) continue;
        // The whole tree is marked before the first awake, so an awake that switches on an object
        // further down finds it ready for its own moments.
        o->born_ = true;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    for (ObjectRef ref : order) {
        GameObject* o = ref.get();
        // Inactive objects are born but not awake. refreshActive wakes them when they first become
        // active.
        if (!o || !o->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

void Engine::reparent(GameObject& o, GameObject* parent, bool keepWorldPosition) {
    if (parent == o.parent_) return;
    // Such a link would close a ring, and the walks down the tree would not end.
    if (parent && parent->isChildOf(o)) {
        logWarning("ENGINE",
                   "cannot put '" + o.name_ + "' under its own child '" + parent->name_ + "'");
        return;
    }
    if (parent && parent->isTemplate_ != o.isTemplate_) {
        logWarning("ENGINE", "cannot mix template and live objects ('" + o.name_ + "')");
        return;
    }
    // World values are computed through the parent, so they must be read before the link changes.
    const glm::vec3 worldPos = o.transform_.position();
    const glm::quat worldRot = o.transform_.rotation();
    const glm::vec3 worldScale = o.transform_.lossyScale();
    treeChanged();
    o.transform_.noteMoved();

    // An object sits in exactly one list: its parent's children, or the templates or roots of its
    // scene. It has to leave that list before it joins the next.
    auto& from = o.parent_ ? o.parent_->children_
                           : (o.isTemplate_ ? o.scene_->templates_ : o.scene_->roots_);
    from.erase(std::remove(from.begin(), from.end(), &o), from.end());
    // An object that loses its parent stays in its present scene. One put under a persistent
    // object joins the persistent scene and outlives loads.
    Scene* scene = parent ? parent->scene_ : o.scene_;
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
    } else if (o.isTemplate_) {
        scene->templates_.push_back(&o);
    } else {
        scene->roots_.push_back(&o);
    }
    // The scene pointer is stored per object, so the whole subtree needs the new one.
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
            // Divides the parent's scale out per axis: world scale 2 under a parent scaled 4 gives
            // local 0.5. On an axis where the parent is close to zero, the world scale is used as
            // it is, which avoids the division.
            if (std::abs(parentScale[i]) > 1e-12f) local[i] = worldScale[i] / parentScale[i];
        }
        o.transform_.setLocalScale(local);
    }
    // The new parent may be active or not. This comes last so that onEnable and onDisable see the
    // final place.
    refreshActive(o);
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    // Survival is decided per root, so passing a child keeps its whole tree.
    GameObject& root = object.root();
    if (root.isTemplate_) {
        logWarning("ENGINE", "a template cannot be kept across loads ('" + root.name_ + "')");
        return;
    }
    if (root.scene_ == persistent_.get()) return;
    treeChanged();
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    // performLoad empties the active scene's lists, so moving the root over here is what saves it
    // from the next load.
    persistent_->roots_.push_back(&root);
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject* x = todo.back();
        todo.pop_back();
        x->scene_ = persistent_.get();
        for (GameObject* c : x->children_) todo.push_back(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Templates and copies

GameObject& Engine::copyTree(const GameObject& source, GameObject* parent, Scene& scene,
                             std::vector<std::pair<ObjectRef, ObjectRef>>& map) {
    // The copy is live even when the source is a template, but it starts unborn, so the attach
    // calls below fire no moments.
    GameObject& o = newObject(scene, source.name_, parent, false, false);
    o.tag_ = source.tag_;
    o.layer_ = source.layer_;
    o.activeSelf_ = source.activeSelf_;
    // Set before the children are copied, because they derive their own flag from it.
    o.activeInHierarchy_ = source.activeSelf_ && (!parent || parent->activeInHierarchy_);
    o.transform_.copyLocalFrom(source.transform_);
    // Pairs each source object with its copy, for turning handles into the source tree into
    // handles into the copy.
    map.emplace_back(source.ref(), o.ref());
    for (const auto& c : source.components_) {
        // A component waiting for removal is as good as gone and is not carried over.
        if (c->removePending_) continue;
        attach(o, c->clone());
    }
    for (const GameObject* child : source.children_) copyTree(*child, &o, scene, map);
    return o;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    if (parent && parent->isTemplate_) {
        logWarning("ENGINE", "a copy cannot go under the template '" + parent->name_ + "'");
        // The copy is still made, as a root of the active scene.
        parent = nullptr;
    }
    Scene& scene = parent ? *parent->scene_ : *active_;
    std::vector<std::pair<ObjectRef, ObjectRef>> map;
    GameObject& copy = copyTree(original, parent, scene, map);
    copy.name_ = original.name_ + "(Clone)";
    // A handle to something outside the copied tree is not in the map and comes back unchanged.
    const auto remap = [&map](ObjectRef ref) {
        for (const auto& [from, to] : map) {
            if (from == ref) return to;
        }
        return ref;
    };
    // Runs after the whole tree exists, since a component may point to an object that was copied
    // after it.
    for (const auto& [from, to] : map) {
        for (const auto& c : to.get()->components_) c->remapReferences(remap);
    }
    // While a scene is being built, the moments are left to performLoad, which runs them once the
    // builder has returned.
    if (!scene.building_) birth(copy);
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    // Place before the creation moments run, so awake sees the final place.
    if (parent && parent->isTemplate_) parent = nullptr;
    Scene& scene = parent ? *parent->scene_ : *active_;
    // Remembers the flag instead of clearing it afterwards: during a scene build it must stay set,
    // and birth is then left to performLoad.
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
    // A second request is dropped, so the object is queued once.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    treeChanged();
    // Until flushDestroys runs, the object keeps its memory and its handles still resolve, but the
    // flag already shuts it out of updates and due calls.
    destroyQueue_.push_back(object->ref());
}

void Engine::purgeSchedule(Component& owner) {
    // Entries hold a raw pointer to their owner, so they have to go before the component is freed.
    schedule_.erase(std::remove_if(schedule_.begin(), schedule_.end(),
                                   [&](const Scheduled& s) { return s.owner == &owner; }),
                    schedule_.end());
    for (Scheduled& s : dueNow_) {
        // runDue may be walking this list right now. Marking an entry leaves the positions as they
        // are, where erasing would shift them.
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
        // Marks the whole subtree first, so a destroy() call for part of it from one of the
        // callbacks below has no effect.
        o->destroyPending_ = true;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) todo.push_back(*it);
    }
    // Children before parents, last components first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        for (std::size_t i = o->components_.size(); i-- > 0;) {
            Component& c = *o->components_[i];
            // onDisable comes before onDestroy, and a component that never woke gets neither. Both
            // flags drop before their callback, so another pass cannot repeat it.
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                c.onDisable();
            }
            if (c.awoken_) {
                c.awoken_ = false;
                c.onDestroy();
            }
        }
    }
    // A second pass, after the callbacks: whatever an onDestroy has scheduled for these components
    // is dropped as well.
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
    // Unlinks the top object while its memory still exists; objects below it go together with
    // their parents.
    from.erase(std::remove(from.begin(), from.end(), top), from.end());
    for (ObjectRef ref : order) {
        if (!ref.get()) continue;
        Slot& slot = slots_[ref.index];
        slot.object.reset();
        // Raising the generation makes old handles resolve to nullptr. When the counter wraps
        // round to 0 it goes on to 1, because 0 means an empty handle.
        if (++slot.generation == 0) slot.generation = 1;
        freeSlots_.push_back(ref.index);
        --liveObjects_;
    }
}

void Engine::removeComponentNow(Component& c) {
    treeChanged();
    GameObject& o = *c.owner_;
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
    // Comes after onDestroy, so that calls scheduled there are removed too.
    purgeSchedule(c);
    auto& list = o.components_;
    // Frees the component; `c` must not be used after this.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
        list.end());
}

void Engine::flushDestroys() {
    // Callbacks run from here may queue further removals and destroys, so the loop goes on until
    // both queues are empty.
    while (!removeQueue_.empty() || !destroyQueue_.empty()) {
        // Works on a batch taken out of the member, since callbacks may add to the member while
        // the batch is walked.
        auto removals = std::move(removeQueue_);
        removeQueue_.clear();
        for (auto& removal : removals) {
            GameObject* o = removal.first.get();
            Component* component = removal.second;
            if (!o) continue;
            // The component may have died with an earlier removal, so its address is just compared
            // with the attached ones and not followed until it is found.
            const bool attached = std::any_of(o->components_.begin(), o->components_.end(),
                                              [&](const auto& p) { return p.get() == component; });
            if (attached) removeComponentNow(*component);
        }
        auto destroys = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectRef ref : destroys) {
            if (GameObject* o = ref.get()) destroyNow(*o);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::loadScene(std::string_view name) {
    if (!scenes_.find(name)) {
        logWarning("SCENE", "no scene named '" + std::string(name) + "' in the build");
        return;
    }
    // Just a request: runFrame carries it out at the end of the frame. A later request replaces an
    // earlier one.
    pendingLoad_ = std::string(name);
}

void Engine::loadScene(int buildIndex) {
    const SceneEntry* entry = scenes_.at(buildIndex);
    if (!entry) {
        logWarning("SCENE", "no scene at build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = entry->name;
}

void Engine::loadSceneAsync(std::string_view name) {
    if (!scenes_.find(name)) {
        logWarning("SCENE", "no scene named '" + std::string(name) + "' in the build");
        return;
    }
    pendingAsync_ = std::string(name);
    // runFrame waits for a higher frame number: a request made in frame 10 is carried out at the
    // end of frame 11.
    pendingAsyncFrame_ = frameCount_;
}

void Engine::loadSceneAsync(int buildIndex) {
    const SceneEntry* entry = scenes_.at(buildIndex);
    if (!entry) {
        logWarning("SCENE", "no scene at build index " + std::to_string(buildIndex));
        return;
    }
    loadSceneAsync(entry->name);
}

bool Engine::loadSceneNow(std::string_view name) {
    assert(!inFrame_ && "loadSceneNow is for use between frames");
    const SceneEntry* entry = scenes_.find(name);
    if (!entry) {
        logWarning("SCENE", "no scene named '" + std::string(name) + "' in the build");
        return false;
    }
    flushDestroys();
    // Drops an immediate load still waiting, which would otherwise replace this scene in the next
    // frame.
    pendingLoad_.clear();
    performLoad(*entry);
    flushDestroys();
    return true;
}

void Engine::performLoad(const SceneEntry& entryIn) {
    treeChanged();
    const SceneEntry entry = entryIn;  // the builder may touch the registry
    logDebug("SCENE", "loading '" + entry.name + "'");
    // 1. The old scene goes: its objects and templates are destroyed, its physics with it.
    // An onDestroy may make new objects in the old scene: keep going until it is empty.
    while (!active_->roots_.empty() || !active_->templates_.empty()) {
        GameObject* o =
            !active_->roots_.empty() ? active_->roots_.front() : active_->templates_.front();
        // Destroys at once instead of queueing, and the flush then handles what the callbacks have
        // queued, before the lists are tested again.
        destroyNow(*o);
        flushDestroys();
    }
    ui_->reset();
    // 2. The builder makes the new scene; creation moments wait until it is done.
    active_.reset(new Scene(*this, entry.name, scenes_.buildIndexOf(entry.name)));
    Scene& scene = *active_;
    // While this is set, instantiate creates objects without running their moments.
    scene.building_ = true;
    if (entry.builder) entry.builder(scene);
    scene.building_ = false;
    // 3. Creation moments, parent first.
    std::vector<ObjectRef> roots(scene.roots_.begin(), scene.roots_.end());
    // An awake may destroy or move other roots, so the list is a copy made of handles.
    for (ObjectRef ref : roots) {
        if (GameObject* o = ref.get()) birth(*o);
    }
    // 4. Scene-loaded moments on every live component, persistent ones included.
    std::vector<ComponentRef<Component>> live;
    // Collects before calling, because onSceneLoaded may change the tree during the walk. The
    // false leaves out inactive objects.
    forEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components_) live.emplace_back(c.get());
            return true;
        },
        false);
    for (auto& ref : live) {
        Component* c = ref.get();
        // enableNotified_ limits the call to components whose onEnable has run and not been
        // undone.
        if (c && c->enableNotified_ && !c->gameObject().destroyPending_)
            c->onSceneLoaded(entry.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Lookup

namespace {

GameObject* findActiveNamed(GameObject* o, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return o;
    for (GameObject* c : o->children()) {
        if (GameObject* f = findActiveNamed(c, name)) return f;
    }
    return nullptr;
}

}  // namespace

GameObject* Engine::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    bool topOnly = false;
    if (path.front() == '/') {
        topOnly = true;
        path.remove_prefix(1);
    }
    std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* found = nullptr;
    // The active scene is searched before the persistent one, so it wins when both hold the name.
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        for (GameObject* root : scene->roots_) {
            if (topOnly) {
                if (root->activeInHierarchy() && root->name() == first) found = root;
            } else {
                // Without a leading slash, the first name may sit at any depth.
                found = findActiveNamed(root, first);
            }
            if (found) break;
        }
        if (found) break;
    }
    // Follows the rest of the path name by name. "/Canvas/Panel/Text" finds the root "Canvas",
    // then cuts the path to "Panel/Text" and steps to the child "Panel", then cuts it to "Text"
    // and takes that child. A missing name gives nullptr; other objects with the first name are
    // not tried.
    while (found && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        found = found->child(path.substr(0, slash));
    }
    return found;
}

void Engine::forEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> todo;
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it)
            todo.push_back(*it);
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            // Skipping the children too is right, since nothing below an inactive object is
            // active.
            if (!includeInactive && !o->activeInHierarchy()) continue;
            // A false from `fn` ends the walk through both scenes, not just the current tree.
            if (!fn(*o)) return;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                todo.push_back(*it);
        }
    }
}

GameObject* Engine::findByName(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (o.name() == name) found = &o;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

std::vector<GameObject*> Engine::findAllByName(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& o) {
            if (o.name() == name) out.push_back(&o);
            return true;
        },
        includeInactive);
    return out;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        return true;
    });
    return out;
}

Component* Engine::findComponentByClass(std::string_view className, bool includeInactive) const {
    Component* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            // Overwritten at each object; the walk stops at the first hit, so that one stays.
            found = o.getComponent(className);
            return found == nullptr;
        },
        includeInactive);
    return found;
}

Camera* Engine::mainCamera() const {
    Camera* first = nullptr;
    Camera* main = nullptr;
    forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            auto* cam = componentAs<Camera>(c.get());
            if (!cam || !cam->enabled()) continue;
            // The first enabled camera is a fallback for a scene where none is marked as main.
            if (!first) first = cam;
            if (cam->isMain || o.compareTag("MainCamera")) {
                main = cam;
                return false;
            }
        }
        return true;
    });
    return main ? main : first;
}

// ---------------------------------------------------------------------------------------------
// Delayed calls and routines

void Engine::scheduleCall(Component& owner, std::string_view operation, float seconds, OpArg arg) {
    if (owner.owner_->isTemplate_) {
        logWarning("ENGINE",
                   "invoke on a template's component is ignored ('" + owner.owner_->name_ + "')");
        return;
    }
    const ComponentClass* cls = owner.componentClass();
    // Checks the name when the call is scheduled, so a misspelt one is reported at the caller
    // instead of seconds later.
    if (!cls || !cls->findOperation(operation)) {
        logWarning("ENGINE", "invoke: " + std::string(owner.className()) + " has no operation '" +
                                 std::string(operation) + "'");
        return;
    }
    Scheduled s;
    s.seq = nextSeq_++;
    // A negative delay counts as zero. A zero-delay call made in update runs in step 4 of the same
    // frame; one made during step 4 waits for the next frame.
    s.due = time_ + std::max(0.0f, seconds);
    s.owner = &owner;
    s.operation = std::string(operation);
    s.arg = std::move(arg);
    s.minFrame = 0;
    schedule_.push_back(std::move(s));
}

void Engine::cancelCalls(Component& owner, std::string_view operation) {
    const auto match = [&](const Scheduled& s) {
        // Entries that wake routines have a nonzero `routine` and are left alone, even when the
        // empty name matches all delayed calls.
        return s.owner == &owner && s.routine == 0 &&
               (operation.empty() || s.operation == operation);
    };
    schedule_.erase(std::remove_if(schedule_.begin(), schedule_.end(), match), schedule_.end());
    for (Scheduled& s : dueNow_) {
        if (match(s)) s.cancelled = true;
    }
}

bool Engine::hasCalls(const Component& owner, std::string_view operation) const {
    // Looks at waiting calls; one that runDue has already taken out to run no longer counts.
    return std::any_of(schedule_.begin(), schedule_.end(), [&](const Scheduled& s) {
        return s.owner == &owner && s.routine == 0 &&
               (operation.empty() || s.operation == operation);
    });
}

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.owner_->isTemplate_) {
        logWarning("ENGINE", "a routine on a template's component is ignored ('" +
                                 owner.owner_->name_ + "')");
        return {};
    }
    RunningRoutine r;
    r.id = nextRoutineId_++;
    r.owner = &owner;
    // From here the engine owns the coroutine frame. It is freed by resumeRoutine, stopRoutine or
    // the engine's destructor.
    r.handle = routine.release();
    routines_.push_back(r);
    const std::uint64_t id = r.id;
    // The routine may finish within this call. The handle returned is then already spent, and
    // stopping it finds nothing to do.
    resumeRoutine(id);
    return RoutineHandle{id};
}

void Engine::scheduleRoutine(std::uint64_t id, Component& owner, const Routine::promise_type& p) {
    Scheduled s;
    s.seq = nextSeq_++;
    s.owner = &owner;
    s.routine = id;
    if (p.wait == Routine::promise_type::Wait::Seconds && p.seconds > 0.0f) {
        s.due = time_ + p.seconds;
        s.minFrame = 0;
    } else {
        s.due = time_;
        // Without a positive wait the routine goes on in the next frame: started in frame 7, it
        // resumes in frame 8. The frame number is needed because time stands still when dt is 0.
        s.minFrame = frameCount_ + 1;
    }
    schedule_.push_back(std::move(s));
}

void Engine::resumeRoutine(std::uint64_t id) {
    auto find = [&] {
        return std::find_if(routines_.begin(), routines_.end(),
                            [&](const RunningRoutine& r) { return r.id == id; });
    };
    auto it = find();
    if (it == routines_.end() || it->stopped) return;
    // Copied out of the entry, because starting or stopping other routines while this one runs can
    // move the list.
    Routine::Handle handle = it->handle;
    Component* owner = it->owner;
    // Tells stopRoutine that the frame is executing. Destroying a coroutine that is not suspended
    // is undefined, so a stop then just sets a mark.
    it->running = true;
    // Clears the last wait, so that scheduleRoutine reads what this run asks for.
    handle.promise().wait = Routine::promise_type::Wait::None;
    handle.resume();
    it = find();  // the routine list may have grown while it ran
    it->running = false;
    // The stop mark is tested before the owner is used again below.
    if (it->stopped || handle.done()) {
        handle.destroy();
        routines_.erase(it);
        return;
    }
    scheduleRoutine(id, *owner, handle.promise());
}

void Engine::stopRoutine(Component& owner, std::uint64_t id) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        // Both must match, so a component cannot stop a routine that belongs to another.
        if (it->id != id || it->owner != &owner) continue;
        schedule_.erase(std::remove_if(schedule_.begin(), schedule_.end(),
                                       [&](const Scheduled& s) { return s.routine == id; }),
                        schedule_.end());
        for (Scheduled& s : dueNow_) {
            if (s.routine == id) s.cancelled = true;
        }
        if (it->running) {
            it->stopped = true;  // destroyed once it suspends
        } else {
            it->handle.destroy();
            routines_.erase(it);
        }
        return;
    }
}

void Engine::stopRoutines(Component& owner) {
    // stopRoutine erases from routines_, so the ids are gathered before the first stop.
    std::vector<std::uint64_t> ids;
    for (const RunningRoutine& r : routines_) {
        if (r.owner == &owner) ids.push_back(r.id);
    }
    for (std::uint64_t id : ids) stopRoutine(owner, id);
}

void Engine::runDue() {
    // Entries made while this pass runs get this number or a higher one and wait for the next
    // frame, so a call that schedules itself with no delay cannot loop here.
    const std::uint64_t startSeq = nextSeq_;
    dueNow_.clear();
    auto keep = schedule_.begin();
    for (auto it = schedule_.begin(); it != schedule_.end(); ++it) {
        // The slack lets a call run on time when the summed frame times end a hair below its due
        // time.
        const bool due =
            it->seq < startSeq && it->due <= time_ + kTimeSlack && frameCount_ >= it->minFrame;
        if (due) {
            dueNow_.push_back(std::move(*it));
        } else {
            // Closes the gaps in place and keeps the order: with A and C due out of A, B, C, D,
            // dueNow_ gets A, C and schedule_ keeps B, D. Due entries therefore run in the order
            // they were scheduled, not by due time.
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    schedule_.erase(keep, schedule_.end());
    for (std::size_t i = 0; i < dueNow_.size(); ++i) {
        // This test must come first: a cancelled entry may point to a component that is already
        // freed.
        if (dueNow_[i].cancelled) continue;
        Component* owner = dueNow_[i].owner;
        if (owner->gameObject().destroyPending_ || owner->removePending_) continue;
        if (dueNow_[i].routine != 0) {
            resumeRoutine(dueNow_[i].routine);
        } else {
            // Copies, so the operation does not depend on the list entry while it runs.
            const std::string op = dueNow_[i].operation;
            const OpArg arg = dueNow_[i].arg;
            callOperation(*owner, op, arg);
        }
    }
    dueNow_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame

// The components the fixed steps and the frame walk: every component that still waits for its
// start, and those whose class runs each frame or each physics step. The list is kept while the
// object tree stays as it is (no object made, destroyed, moved in the tree, switched on or off,
// no component added, removed or switched), so a frame over thousands of walls and floors that
// only sit there costs only the components that do something.
void Engine::gatherComponents() {
    if (walkVersion_ == treeVersion_) return;
    walkVersion_ = treeVersion_;
    walk_.clear();
    updates_.clear();
    fixedUpdates_.clear();
    pendingStarts_ = 0;
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        stack_.clear();
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it)
            stack_.push_back(*it);
        while (!stack_.empty()) {
            GameObject* o = stack_.back();
            stack_.pop_back();
            // Leaving an object out here leaves out its subtree as well.
            if (!o->activeInHierarchy_ || o->destroyPending_ || !o->born_) continue;
            for (const auto& c : o->components_) {
                if (!c->enabled_) continue;
                const bool eachFrame = runsEachFrame(*c);
                const bool eachStep = runsEachStep(*c);
                // A started component without work of its own drops out at the next rebuild; until
                // it has started it must be listed to get its start.
                if (c->started_ && !eachFrame && !eachStep) continue;
                walk_.push_back(c.get());
                if (!c->started_) ++pendingStarts_;
                if (eachFrame) updates_.push_back(c.get());
                if (eachStep) fixedUpdates_.push_back(c.get());
            }
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack_.push_back(*it);
        }
    }
}

void Engine::runPendingStarts() {
    if (pendingStarts_ == 0) return;
    // Callbacks may change the tree during this loop, but the list is rebuilt only in
    // gatherComponents and queued destroys wait, so neither the list nor its pointers change under
    // it.
    for (Component* c : walk_) {
        if (c->started_ || c->removePending_ || !c->awoken_) continue;
        if (!dueComponent(*c, *c->owner_)) continue;
        // Set before the call so that start runs once. Components passed over above keep the
        // counter above zero and are tried again.
        c->started_ = true;
        if (pendingStarts_ > 0) --pendingStarts_;
        c->start();
    }
}

void Engine::runFixedStep() {
    inFixedStep_ = true;
    // Repeated in each step, since the callbacks of the step before may have changed the tree.
    gatherComponents();
    runPendingStarts();
    for (Component* c : fixedUpdates_) {
        // Tested again at the moment of the call, because an earlier fixedUpdate may have switched
        // this component or its object off.
        if (c->started_ && !c->removePending_ && dueComponent(*c, *c->owner_))
            c->fixedUpdate(kPhysicsStep);
    }
    contacts_.clear();
    // Physics runs after the fixedUpdate calls, so what they set counts in this step, and contacts
    // are reported once the step is complete. Just the active scene's physics is stepped.
    if (ScenePhysics* physics = active_->physics()) physics->step(kPhysicsStep, contacts_);
    dispatchContacts();
    ++fixedSteps_;
    inFixedStep_ = false;
}

void Engine::dispatchContacts() {
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        const ContactEvent e = contacts_[i];
        GameObject* receiver = e.receiver.get();
        GameObject* other = e.other.get();
        if (!receiver || !other || !receiver->activeInHierarchy_) continue;
        std::vector<ComponentRef<Component>> targets;
        for (const auto& c : receiver->components_) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.get();
            // Looked up again for every target, as a callback before it may have changed things.
            GameObject* o = e.other.get();
            if (!c || !o || c->removePending_ || !c->enabled_ || !receiver->activeInHierarchy_)
                continue;
            switch (e.kind) {
                case ContactEvent::Kind::TriggerEnter:
                    c->onTriggerEnter(*o);
                    break;
                case ContactEvent::Kind::TriggerExit:
                    c->onTriggerExit(*o);
                    break;
                case ContactEvent::Kind::CollisionEnter:
                    c->onCollisionEnter(*o);
                    break;
            }
        }
    }
}

void Engine::tapAt(glm::vec2 screen) {
    if (!tapPicker_) return;
    GameObject* hit = tapPicker_(*this, screen);
    if (!hit || !hit->activeInHierarchy_) return;
    std::vector<ComponentRef<Component>> targets;
    for (const auto& c : hit->components_) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (c && c->enabled_ && !c->removePending_ && c->gameObject().activeInHierarchy_)
            c->onTapped();
    }
}

void Engine::dispatchInput() {
    for (const InputEvent& event : appliedInput_) {
        if (const auto* b = std::get_if<PointerButtonEvent>(&event)) {
            // The other mouse buttons start neither UI presses nor taps.
            if (b->button != 0) continue;
            if (b->down) {
                // The UI is asked first; a tap reaches the objects of the scene when no element
                // took the pointer. The id -1 stands for the mouse.
                if (!ui_->pointerDown(-1, b->position)) tapAt(b->position);
            } else {
                ui_->pointerUp(-1, b->position, false);
            }
        } else if (const auto* m = std::get_if<PointerMoveEvent>(&event)) {
            ui_->pointerMove(-1, m->position);
        } else if (const auto* t = std::get_if<TouchEvent>(&event)) {
            switch (t->phase) {
                case TouchPhase::Began:
                    if (!ui_->pointerDown(t->fingerId, t->position)) tapAt(t->position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    ui_->pointerMove(t->fingerId, t->position);
                    break;
                case TouchPhase::Ended:
                    ui_->pointerUp(t->fingerId, t->position, false);
                    break;
                case TouchPhase::Canceled:
                    // The last argument tells the UI that the touch was cancelled, not lifted.
                    ui_->pointerUp(t->fingerId, t->position, true);
                    break;
            }
        } else if (const auto* p = std::get_if<ButtonPressEvent>(&event)) {
            GameObject* o = p->button.get();
            if (!o) {
                logWarning("UI", "a pressed button no longer exists");
                continue;
            }
            // An empty answer means the button can be pressed; the click below relies on it to
            // mean that a Button is there.
            const std::string why = whyNotPressable(*o);
            if (!why.empty()) {
                logWarning("UI", "'" + o->name() + "' cannot be pressed: " + why);
                continue;
            }
            o->getComponent<Button>()->click();
        }
    }
}

void Engine::runFrame(float dt) {
    assert(!inFrame_ && "runFrame is not re-entrant");
    // The negated test also catches NaN. A bad dt becomes 0, and the frame still runs with its
    // input, calls and loads.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    inFrame_ = true;
    ++frameCount_;
    time_ += dt;
    deltaTime_ = dt;

    // 1. Device input of the frame; UI presses and taps on objects.
    input_.beginFrame(appliedInput_);
    dispatchInput();

    // 2. Fixed steps while the accumulator holds a physics step.
    accumulator_ += dt;
    int steps = 0;
    // Time left over is carried to the next frame: with 0.02 s steps, a frame of 0.05 s runs two
    // and keeps 0.01. The small margin absorbs rounding in the sum.
    while (accumulator_ + 1e-9 >= kPhysicsStep) {
        if (steps == kMaxFixedStepsPerFrame) {
            // After a 0.5 s hitch, eight steps use 0.16 s and the other 0.34 s are dropped for
            // physics, which keeps one slow frame from causing another. time_ still advances by
            // the full 0.5 s.
            accumulator_ = 0.0;
            break;
        }
        runFixedStep();
        accumulator_ -= kPhysicsStep;
        ++steps;
    }

    // 3. Each-frame callbacks in hierarchy order.
    gatherComponents();
    // Starts components that appeared during input or the fixed steps, so their start comes before
    // their first update.
    runPendingStarts();
    for (Component* c : updates_) {
        if (c->started_ && !c->removePending_ && dueComponent(*c, *c->owner_)) c->update(dt);
    }

    // 4. Delayed calls and routines that fall due, in scheduling order.
    runDue();

    // 5. Deferred destroys, then a requested immediate load.
    flushDestroys();
    if (!pendingLoad_.empty()) {
        // Emptied before the load, so a request made by the new scene's own callbacks is kept for
        // the next frame.
        const std::string name = std::exchange(pendingLoad_, {});
        if (const SceneEntry* entry = scenes_.find(name)) performLoad(*entry);
        flushDestroys();
    }

    // 6. A background load requested in an earlier frame replaces the scene.
    if (!pendingAsync_.empty() && frameCount_ > pendingAsyncFrame_) {
        const std::string name = std::exchange(pendingAsync_, {});
        if (const SceneEntry* entry = scenes_.find(name)) performLoad(*entry);
        flushDestroys();
    }
    inFrame_ = false;
}

void Engine::runFor(float seconds) {
    // The slack saves an extra frame when the summed times end just short of the target.
    const double end = time_ + seconds - kTimeSlack;
    while (time_ < end) runFrame(kHeadlessFrame);
}

// ---------------------------------------------------------------------------------------------
// Audio

void Engine::recordAudio(AudioPlayEvent event) {
    if (audioLog_.size() >= kAudioLogLimit) {
        // Dropping half at once makes this costly move rare instead of paying for it at each new
        // play.
        const std::size_t drop = kAudioLogLimit / 2;
        audioLog_.erase(audioLog_.begin(), audioLog_.begin() + static_cast<std::ptrdiff_t>(drop));
        // audioTaken_ is a position in the log and shifts with it: 40000 becomes 7232, while 10000
        // becomes 0, and the plays between 10000 and 32768 are lost unread.
        audioTaken_ = audioTaken_ > drop ? audioTaken_ - drop : 0;
    }
    audioLog_.push_back(std::move(event));
}

std::vector<AudioPlayEvent> Engine::takeAudioEvents() {
    // Copies what has come in since the last call; the log itself keeps its entries.
    std::vector<AudioPlayEvent> out(audioLog_.begin() + static_cast<std::ptrdiff_t>(audioTaken_),
                                    audioLog_.end());
    audioTaken_ = audioLog_.size();
    return out;
}

}  // namespace castelli
