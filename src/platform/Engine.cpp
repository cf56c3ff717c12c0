// The engine's frame, its scenes and lookups, read beside Engine.h. The object table is in
// EngineObjects.cpp, delayed calls and routines in EngineSchedule.cpp, the audio log in Audio.cpp.
#include "platform/Engine.h"

#include <signal.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// Set by the constructor and cleared at the end of the destructor; it does not own the engine.
Engine* gCurrent = nullptr;

// At most this many physics steps per frame; a longer hitch drops the rest of its time.
constexpr int kMaxFixedStepsPerFrame = 8;

// Asked again right before each callback, because the gathered lists can be older than what
// earlier callbacks of the same walk did: one update may disable, deactivate or destroy a
// component that comes later in the list.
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
    gCurrent = this;
    if (config.useRegisteredScenes) scenes_ = SceneRegistry::shared();
    // Both scenes exist from the start, so lookups and walks can dereference active_ and
    // persistent_ without a null check. The build index -1 marks them as not coming from the build
    // order.
    active_.reset(new Scene(*this, "", -1));
    persistent_.reset(new Scene(*this, "DontDestroyOnLoad", -1));
    if (config.persistentPrefs) {
        // dataFilePath creates the directory if needed. When it gives nothing, prefs_ stays null
        // here and the fallback below makes a store without a file, so prefs() has an object to
        // return either way.
        if (auto path = dataFilePath(Prefs::kFileName)) {
            removeStaleTemporariesIn(path->parent_path());
            prefs_ = std::make_unique<Prefs>(*path);
        } else {
            logWarning("PREFS", "no data directory: preferences are kept in memory only");
        }
    }
    if (!prefs_) prefs_ = std::make_unique<Prefs>();
    ui_ = std::make_unique<UiEventSystem>(*this);
}

Engine::~Engine() {
    // A coroutine handle does not free its frame, so each one is destroyed by hand. This happens
    // before the scenes and slots_ go, while the objects and components that a suspended routine
    // may refer to still exist.
    for (RunningRoutine& r : routines_) {
        if (r.handle) r.handle.destroy();
    }
    routines_.clear();
    active_.reset();
    persistent_.reset();
    slots_.clear();
    // Cleared last, so code run by the destructors of the objects above can still reach the engine
    // through engine().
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
// Scenes

void Engine::loadScene(std::string_view name) {
    if (!scenes_.find(name)) {
        logWarning("SCENE", "no scene named '" + std::string(name) + "' in the build");
        return;
    }
    // Only the name is noted; runFrame does the load after its callbacks, so the caller's object
    // lives on until then. A second request in the same frame overwrites the first.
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
    // The frame number is kept so that the load waits for a later one: requested during frame 10,
    // it is done at the end of frame 11, because step 6 needs frameCount_ to be greater than 10.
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
    // Destroys already queued are carried out before the load, and a waiting immediate load is
    // dropped in favour of this one. Because pendingLoad_ is cleared before performLoad, a load
    // that the new scene itself requests survives until the next frame.
    flushDestroys();
    pendingLoad_.clear();
    performLoad(*entry);
    flushDestroys();
    return true;
}

// Replaces the scene in play. It destroys objects on the spot, so it must not run while a
// component list is being walked; its callers are loadSceneNow, between frames, and the last steps
// of runFrame. Raising the tree version first makes the next gatherComponents rebuild its lists,
// which may still point to components destroyed here.
void Engine::performLoad(const SceneEntry& entryIn) {
    treeChanged();
    prefs_->flush();  // what the old scene stored is on disk before the new one starts
    const SceneEntry entry = entryIn;  // the builder may touch the registry
    logDebug("SCENE", "loading '" + entry.name + "'");
    paused_ = false;  // a new scene starts with its world running
    // 1. The old scene goes: its objects and templates are destroyed, its physics with it.
    // An onDestroy may make new objects in the old scene: keep going until it is empty.
    while (!active_->roots_.empty() || !active_->templates_.empty()) {
        // The front is read again on each pass, since onDestroy can add or remove entries and
        // would invalidate an iterator. Templates are taken only when no root is left.
        GameObject* o =
            !active_->roots_.empty() ? active_->roots_.front() : active_->templates_.front();
        destroyNow(*o);
        flushDestroys();
    }
    ui_->reset();
    // 2. The builder makes the new scene; creation moments wait until it is done.
    active_.reset(new Scene(*this, entry.name, scenes_.buildIndexOf(entry.name)));
    Scene& scene = *active_;
    scene.building_ = true;
    if (entry.builder) entry.builder(scene);
    scene.building_ = false;
    // 3. Creation moments, parent first.
    std::vector<ObjectRef> roots(scene.roots_.begin(), scene.roots_.end());
    // The roots are held as handles, because the creation moments of one object may destroy
    // another; a handle whose object is gone gives null and is skipped. Roots added during this
    // loop are not in the copied list.
    for (ObjectRef ref : roots) {
        if (GameObject* o = ref.get()) birth(*o);
    }
    // 4. Scene-loaded moments on every live component, persistent ones included.
    std::vector<ComponentRef<Component>> live;
    // The components are collected before any is called, so that onSceneLoaded may freely create
    // or remove objects. Each reference is resolved again at its turn, and components not notified
    // as enabled, or on an object about to be destroyed, are left out.
    forEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components_) live.emplace_back(c.get());
            return true;
        },
        false);
    for (auto& ref : live) {
        Component* c = ref.get();
        if (c && c->enableNotified_ && !c->gameObject().destroyPending_)
            c->onSceneLoaded(entry.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Lookup

namespace {

// Depth first, parent before children. An inactive object ends the search of its whole subtree,
// even if a child bears the name.
GameObject* findActiveNamed(GameObject* o, std::string_view name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return o;
    for (GameObject* c : o->children()) {
        if (GameObject* f = findActiveNamed(c, name)) return f;
    }
    return nullptr;
}

}  // namespace

// Resolves the first part by search and the rest by direct children. For "Town/Gate/Lamp", first
// is "Town"; the closing loop then cuts the path to "Gate/Lamp", steps to the child "Gate", cuts
// it to "Lamp", steps again and stops as no slash is left. There is no backtracking: if the first
// active "Town" has no "Gate", the result is null even when another "Town" has one.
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
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        for (GameObject* root : scene->roots_) {
            if (topOnly) {
                if (root->activeInHierarchy() && root->name() == first) found = root;
            } else {
                found = findActiveNamed(root, first);
            }
            if (found) break;
        }
        if (found) break;
    }
    while (found && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        found = found->child(path.substr(0, slash));
    }
    return found;
}

void Engine::forEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    // An explicit stack replaces recursion. Roots and children are pushed in reverse so that they
    // pop in hierarchy order. An object's children are read after fn has returned, so children
    // that fn adds to it are visited too.
    std::vector<GameObject*> todo;
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it)
            todo.push_back(*it);
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            if (!includeInactive && !o->activeInHierarchy()) continue;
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
            // A disabled camera is passed over even if it is marked main. The first enabled one is
            // remembered as a fallback, and the walk goes on until a main camera turns up.
            if (!cam || !cam->enabled()) continue;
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
// The frame

// The components the fixed steps and the frame walk: every component that still waits for its
// start, and those whose class runs each frame or each physics step. The list is kept while the
// object tree stays as it is (no object made, destroyed, moved in the tree, switched on or off,
// no component added, removed or switched), so a frame over thousands of walls and floors that
// only sit there costs only the components that do something.
void Engine::gatherComponents() {
    // The versions start at 1 and 0, so the first call gathers. A change made during a walk only
    // raises treeVersion_; the vectors stay untouched until the next call here, which is why
    // callbacks can alter the tree while runFrame iterates over them.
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
            // Skipping an object here also skips its children, since they are pushed only further
            // down.
            if (!o->activeInHierarchy_ || o->destroyPending_ || !o->born_) continue;
            for (const auto& c : o->components_) {
                if (!c->enabled_) continue;
                const bool eachFrame = runsEachFrame(*c);
                const bool eachStep = runsEachStep(*c);
                // A component with no repeated work is listed only until it has started. Starting
                // does not raise the tree version, so it may linger in walk_ until the next
                // gathering, where runPendingStarts passes over it.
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
    // Once everything gathered has started, this makes the call free. A component that is not due
    // yet stays counted, so the list is looked through again next time.
    if (pendingStarts_ == 0) return;
    for (Component* c : walk_) {
        if (c->started_ || c->removePending_ || !c->awoken_) continue;
        if (!dueComponent(*c, *c->owner_)) continue;
        // Marked before the call, so start cannot run a second time for this component.
        c->started_ = true;
        if (pendingStarts_ > 0) --pendingStarts_;
        c->start();
    }
}

// One physics step. The lists are checked on every step, not once per frame, because the callbacks
// of the previous step may have changed the tree. While inFixedStep_ is set, deltaTime() gives the
// physics step, also inside start and the contact handlers.
void Engine::runFixedStep() {
    inFixedStep_ = true;
    gatherComponents();
    runPendingStarts();
    for (Component* c : fixedUpdates_) {
        if (c->started_ && !c->removePending_ && dueComponent(*c, *c->owner_))
            c->fixedUpdate(kPhysicsStep);
    }
    contacts_.clear();
    // A scene may have no physics; contacts_ then stays empty and dispatchContacts has nothing to
    // do.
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
        // An event is dropped if either object is gone by now, so a handler never gets a dead
        // object; this holds for exits as well as enters.
        if (!receiver || !other || !receiver->activeInHierarchy_) continue;
        std::vector<ComponentRef<Component>> targets;
        for (const auto& c : receiver->components_) targets.emplace_back(c.get());
        // A copied list of references lets a handler add or remove components on the receiver. The
        // other object and the receiver's active state are checked again before each call, as the
        // previous handler may have changed them.
        for (auto& ref : targets) {
            Component* c = ref.get();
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
            if (b->button != 0) continue;
            if (b->down) {
                // The UI is offered the press first, and the world gets a tap only if the UI does
                // not take it. The mouse uses pointer id -1, while touches pass their own finger
                // id.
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
                    // The last argument tells a cancelled touch from a normal release.
                    ui_->pointerUp(t->fingerId, t->position, true);
                    break;
            }
        } else if (const auto* p = std::get_if<ButtonPressEvent>(&event)) {
            GameObject* o = p->button.get();
            if (!o) {
                logWarning("UI", "a pressed button no longer exists");
                continue;
            }
            // An empty text means that the button can be pressed; otherwise it holds the reason
            // for the warning.
            const std::string why = whyNotPressable(*o);
            if (!why.empty()) {
                logWarning("UI", "'" + o->name() + "' cannot be pressed: " + why);
                continue;
            }
            o->getComponent<Button>()->click();
        }
    }
}

namespace {
// volatile sig_atomic_t is the type that a signal handler may portably write. The handler does
// nothing but set it; writing files and logging are not allowed there and are left to runFrame.
volatile std::sig_atomic_t gTerminationCaught = 0;
bool gHeadlessTermination = false;
}  // namespace

void catchTermination(bool headless) {
    gHeadlessTermination = headless;
    // The braces zero the structure, so no flags are set, SA_RESTART included: a blocking system
    // call interrupted by the signal can fail with EINTR.
    struct sigaction action {};
    action.sa_handler = [](int) { gTerminationCaught = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void Engine::runFrame(float dt) {
    assert(!inFrame_ && "runFrame is not re-entrant");
    if (gTerminationCaught) {
        gTerminationCaught = 0;
        flushAllPrefs();
        logDebug("ENGINE", "terminated: preferences written");
        // SIGTERM is 15, hence status 143. std::exit does not unwind the stack, so the preferences
        // must be on disk before this line. With a window, quit() only sets a flag and this frame
        // still runs to its end.
        if (gHeadlessTermination) std::exit(128 + SIGTERM);
        quit();
    }
    // The negated comparison catches NaN as well as negative values, since any comparison with NaN
    // is false. Such a frame still runs, with zero length; letting NaN through would spoil time_
    // and accumulator_ for good.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    inFrame_ = true;
    ++frameCount_;
    time_ += dt;
    deltaTime_ = dt;

    // 1. Device input of the frame; UI presses and taps on objects.
    input_.beginFrame(appliedInput_);
    dispatchInput();

    // 2. Fixed steps while the accumulator holds a physics step; none while the world is
    // paused (the frame's input, each-frame callbacks and delayed calls still run).
    if (!paused_) accumulator_ += dt;
    int steps = 0;
    // The small slack keeps rounding from delaying a step by a frame. At 1/60 s per frame and 0.02
    // s per step, the first frame runs no step and the next five run one each, the sixth landing
    // almost exactly on the limit.
    while (accumulator_ + 1e-9 >= kPhysicsStep) {
        // Keeps a slow frame from causing ever more steps. A hitch of 0.5 s runs 8 steps, which is
        // 0.16 s, and the remaining 0.34 s is dropped for physics, though time_ has advanced by
        // the full 0.5 s.
        if (steps == kMaxFixedStepsPerFrame) {
            accumulator_ = 0.0;
            break;
        }
        runFixedStep();
        accumulator_ -= kPhysicsStep;
        ++steps;
    }

    // 3. Each-frame callbacks in hierarchy order.
    gatherComponents();
    runPendingStarts();
    for (Component* c : updates_) {
        if (c->started_ && !c->removePending_ && dueComponent(*c, *c->owner_)) c->update(dt);
    }

    // 4. Delayed calls and routines that fall due, in scheduling order.
    runDue();

    // 5. Deferred destroys, then a requested immediate load.
    flushDestroys();
    if (!pendingLoad_.empty()) {
        // The request is taken out before the load, so that one made by the new scene's creation
        // or loaded moments stays pending for the next frame instead of being wiped. The entry is
        // looked up again because the registry can change after the request.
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
    // The slack avoids an extra frame when the summed frame times fall just short of the target:
    // from time 0, one second takes 60 frames. Zero or negative seconds run none.
    const double end = time_ + seconds - detail::kTimeSlack;
    while (time_ < end) runFrame(kHeadlessFrame);
}

}  // namespace castelli
