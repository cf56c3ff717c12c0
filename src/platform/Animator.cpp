/*
 * Moves object properties over time, through named states driven by triggers and through
 * separately named clips; both write their values with applyTrack. Animator::update tries the
 * triggers first, then advances the current state and may go on to its next one. The dispatcher
 * compares the animator's full state name with the one from its last dispatch and calls the bound
 * component methods. A state entered and left between two dispatches is therefore not reported.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// Descends one name per turn: "A/B" looks up A under the root, then B under A. An empty path gives
// the root itself and a missing step gives null.
GameObject* trackTarget(GameObject& root, std::string_view path) {
    GameObject* o = &root;
    while (o && !path.empty()) {
        const std::size_t slash = path.find('/');
        o = o->child(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return o;
}

}  // namespace

void applyTrack(GameObject& root, const AnimationTrack& track, float t) {
    GameObject* o = trackTarget(root, track.target);
    if (!o) return;
    // Callers pass elapsed time over duration, which can overshoot: 0.36 s of a 0.3 s state gives
    // 1.2, and the clamp makes the last frame land on `to`.
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec4 v = track.from + (track.to - track.from) * t;
    switch (track.property) {
        case TrackProperty::AnchoredPosition:
            if (auto* rt = o->getComponent<RectTransform>()) rt->anchoredPosition = glm::vec2(v);
            break;
        case TrackProperty::LocalPosition:
            o->transform().setLocalPosition(glm::vec3(v));
            break;
        case TrackProperty::LocalScale:
            o->transform().setLocalScale(glm::vec3(v));
            break;
        case TrackProperty::LocalEuler:
            o->transform().setLocalEulerAngles(glm::vec3(v));
            break;
        case TrackProperty::Alpha: {
            // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0
            // gives 255.5, cut to 255.
            const auto alpha =
                static_cast<std::uint8_t>(std::clamp(v.x, 0.0f, 1.0f) * 255.0f + 0.5f);
            if (auto* img = o->getComponent<Image>()) img->color.a = alpha;
            if (auto* txt = o->getComponent<Text>()) txt->color.a = alpha;
            break;
        }
        case TrackProperty::Active: {
            // A flag cannot be blended, so `from` holds for the whole span and `to` takes over
            // only when t reaches 1.
            const bool on = (t >= 1.0f ? track.to.x : track.from.x) != 0.0f;
            o->setActive(on);
            break;
        }
    }
}

// ---- Animator ----

AnimatorState& Animator::addState(std::string name, float duration, std::string next) {
    // The returned reference points into the vector, so finish filling the tracks before adding
    // another state, which may move the elements.
    states.push_back({std::move(name), duration, std::move(next), {}});
    return states.back();
}

void Animator::addTransition(std::string from, std::string trigger, std::string to) {
    transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::setTrigger(std::string_view trigger) {
    // Each name is held once, so setting a trigger twice before an update still fires one
    // transition.
    if (!isTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

bool Animator::isTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

const AnimatorState* Animator::findState(std::string_view name) const {
    // With the layer "Base", "Base.Open" becomes "Open". The size test also keeps the index below
    // within the name and leaves a bare "Base." as it is.
    if (name.size() > layerName.size() + 1 && name.substr(0, layerName.size()) == layerName &&
        name[layerName.size()] == '.') {
        name.remove_prefix(layerName.size() + 1);
    }
    for (const AnimatorState& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Applying the tracks at 0 puts the `from` values in place at once, without waiting for the next
// update. Entering the current state again restarts it.
void Animator::enter(const AnimatorState& state) {
    current_ = state.name;
    stateTime_ = 0.0f;
    finished_ = false;
    for (const AnimationTrack& track : state.tracks) applyTrack(gameObject(), track, 0.0f);
    // A state without duration counts as finished from the start, so update() neither moves its
    // tracks nor follows `next`; a trigger or play() must leave it.
    if (state.duration <= 0.0f) finished_ = true;
}

bool Animator::play(std::string_view state) {
    const AnimatorState* s = findState(state);
    if (!s) {
        logWarning("ANIMATOR",
                   "'" + gameObject().name() + "' has no state '" + std::string(state) + "'");
        return false;
    }
    enter(*s);
    return true;
}

std::string Animator::currentStateFullName() const {
    if (current_.empty()) return {};
    return layerName + "." + current_;
}

bool Animator::isInState(std::string_view state) const {
    if (current_.empty()) return false;
    const AnimatorState* s = findState(state);
    return s && s->name == current_;
}

void Animator::awake() {
    // A state already chosen by play() is kept. update() calls this again while there is no
    // current state, which covers states added after creation.
    if (!current_.empty() || states.empty()) return;
    const AnimatorState* first = defaultState.empty() ? &states.front() : findState(defaultState);
    if (first) enter(*first);
}

void Animator::update(float dt) {
    if (current_.empty()) {
        awake();
        if (current_.empty()) return;
    }
    // A trigger moves on at once; the first matching transition (in the order added) wins.
    for (const AnimatorTransition& t : transitions) {
        if ((t.from.empty() || t.from == current_) && isTriggerSet(t.trigger)) {
            // The trigger is used up only when the target state exists; otherwise it stays set and
            // the search goes on. After a move the update ends, so the new state starts at time 0
            // and at most one trigger fires per update.
            if (const AnimatorState* to = findState(t.to)) {
                resetTrigger(t.trigger);
                enter(*to);
                return;
            }
        }
    }
    const AnimatorState* state = findState(current_);
    if (!state) return;
    // Time keeps counting after the tracks have finished, so stateTime() tells how long the state
    // has lasted, not how far its tracks have run.
    stateTime_ += dt;
    if (finished_) return;
    const float fraction = state->duration > 0.0f ? stateTime_ / state->duration : 1.0f;
    for (const AnimationTrack& track : state->tracks) applyTrack(gameObject(), track, fraction);
    if (fraction >= 1.0f) {
        finished_ = true;
        if (!state->next.empty()) {
            // enter() resets the time, so overshoot is not carried over: leaving a 0.3 s state at
            // 0.35 s starts the next at 0. Without a match the state stays, its tracks held at
            // their end.
            if (const AnimatorState* next = findState(state->next)) enter(*next);
        }
    }
}

// ---- StateMachineDispatcher ----

void StateMachineDispatcher::collect() {
    bound_.clear();
    for (const auto& c : gameObject().components()) {
        const ComponentClass* cls = c->componentClass();
        if (!cls) continue;
        // Stores a pointer into the class's binding list, so that list must not change while
        // bound_ holds entries from it.
        for (const StateBinding& b : cls->stateBindings) bound_.push_back({c.get(), &b});
    }
    collected_ = true;
    collectedCount_ = gameObject().components().size();
}

void StateMachineDispatcher::callAll(std::string_view state, StateMoment moment) {
    // Copy: a bound method may add or remove components.
    const std::vector<Bound> bound = bound_;
    for (const Bound& b : bound) {
        if (b.binding->moment != moment || b.binding->stateFullName != state) continue;
        if (Component* c = b.component.get()) b.binding->call(*c);
    }
}

void StateMachineDispatcher::dispatch() {
    // Components added after the last collection are picked up too.
    if (!collected_ || collectedCount_ != gameObject().components().size()) collect();
    const Animator* animator = getComponent<Animator>();
    if (!animator) return;
    // This copy fixes the name for the whole dispatch: if a bound method changes the state, the
    // remaining calls still use this name and the next dispatch sees the change.
    const std::string current = animator->currentStateFullName();
    if (current != previous_) {
        // previous_ is updated before the calls, so a bound method that dispatches again does not
        // repeat this change.
        const std::string old = std::exchange(previous_, current);
        if (!old.empty()) callAll(old, StateMoment::Exit);
        if (!current.empty()) callAll(current, StateMoment::Enter);
    }
    if (!current.empty()) callAll(current, StateMoment::Update);
}

// ---- Animation ----

AnimationClip& Animation::addClip(std::string name, float duration) {
    clips.push_back({std::move(name), duration, false, {}});
    return clips.back();
}

bool Animation::play(std::string_view name) {
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const AnimationClip& c) { return c.name == name; });
    if (it == clips.end()) {
        logWarning("ANIMATION",
                   "'" + gameObject().name() + "' has no clip '" + std::string(name) + "'");
        return false;
    }
    playing_ = it->name;
    time_ = 0.0f;
    ++playCount_;
    for (const AnimationTrack& track : it->tracks) applyTrack(gameObject(), track, 0.0f);
    return true;
}

// Leaves the animated properties at the values last applied; nothing returns to `from` or jumps to
// `to`.
void Animation::stop() {
    playing_.clear();
}

void Animation::awake() {
    if (playAutomatically && !clips.empty() && playing_.empty()) play(clips.front().name);
}

void Animation::update(float dt) {
    if (playing_.empty()) return;
    // Looks the clip up by name on each update instead of keeping a pointer, which adding a clip
    // could leave dangling.
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const AnimationClip& c) { return c.name == playing_; });
    if (it == clips.end()) {
        playing_.clear();
        return;
    }
    time_ += dt;
    float fraction = it->duration > 0.0f ? time_ / it->duration : 1.0f;
    if (it->loop && fraction >= 1.0f) {
        time_ = std::fmod(time_, it->duration);
        fraction = time_ / it->duration;
    }
    for (const AnimationTrack& track : it->tracks) applyTrack(gameObject(), track, fraction);
    // Runs after the tracks were applied, so a clip that has ended leaves its objects at the `to`
    // values.
    if (!it->loop && fraction >= 1.0f) playing_.clear();
}

}  // namespace castelli
