/*
 * Turns queued device events into state that game code can poll for one frame at a time. Events
 * wait in batches, one per frame; `beginFrame` clears the one-frame flags, ages the touches, then
 * applies the front batch event by event. A release that falls in the same frame as its press is
 * put off to the next batch, so both can be seen. Registered virtual axes and buttons live beside
 * the device state under their own names, and the events the caller has to act on are handed back
 * in `applied`.
 */
#include "platform/Input.h"

#include <algorithm>

namespace castelli {
namespace {

struct KeyNameEntry {
    Key key;
    std::string_view name;
};

constexpr KeyNameEntry kKeyNames[] = {
    {Key::Escape, "Escape"},
    {Key::Back, "Back"},
    {Key::W, "W"},
    {Key::A, "A"},
    {Key::S, "S"},
    {Key::D, "D"},
    {Key::Q, "Q"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::R, "R"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::PadSouth, "PadSouth"},
};
// Ties the row count to the enum, so a key added without a name stops the build. Row order is
// free, since both lookups scan the table.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

}  // namespace

// Matching is exact and case-sensitive. The extra spellings work in this direction alone: "Esc"
// gives Key::Escape, whose name reads back as "Escape".
std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& e : kKeyNames) {
        if (e.name == name) return e.key;
    }
    // Lower-case letters and a few common spellings.
    if (name == "w") return Key::W;
    if (name == "a") return Key::A;
    if (name == "s") return Key::S;
    if (name == "d") return Key::D;
    if (name == "Enter") return Key::Return;
    if (name == "Esc") return Key::Escape;
    return std::nullopt;
}

std::string_view keyName(Key key) {
    for (const auto& e : kKeyNames) {
        if (e.key == key) return e.name;
    }
    return "?";
}

// The held flag changes at once, but the down edge waits for the next `beginFrame`. Unlike a key,
// a press and release between two frames show down and up together in the same frame, with held
// already false.
void VirtualButton::press() {
    held_ = true;
    downQueued_ = true;
}

void VirtualButton::release() {
    // Without a press to end, no up edge is queued.
    if (!held_) return;
    held_ = false;
    upQueued_ = true;
}

Input::Input() = default;

bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.down; });
}

bool Input::pointerDown(int button) const {
    // The range test comes first, so a button outside 0 to 2 reads as false instead of indexing
    // past the array.
    return button >= 0 && button < 3 && buttons_[static_cast<std::size_t>(button)].down;
}
bool Input::pointerHeld(int button) const {
    return button >= 0 && button < 3 && buttons_[static_cast<std::size_t>(button)].held;
}
bool Input::pointerUp(int button) const {
    return button >= 0 && button < 3 && buttons_[static_cast<std::size_t>(button)].up;
}

float Input::rawAxis(std::string_view name) const {
    float value = 0.0f;
    const auto held = [&](Key k) { return keys_[index(k)].held ? 1.0f : 0.0f; };
    if (name == "Horizontal") {
        // Each direction is clamped before subtracting, so two keys for one side count once: D and
        // Right give 1, and adding A gives 0, not 1. The stick is then added on top.
        value = std::clamp(held(Key::D) + held(Key::Right), 0.0f, 1.0f) -
                std::clamp(held(Key::A) + held(Key::Left), 0.0f, 1.0f) +
                gamepadAxis(GamepadAxis::LeftX);
    } else if (name == "Vertical") {
        value = std::clamp(held(Key::W) + held(Key::Up), 0.0f, 1.0f) -
                std::clamp(held(Key::S) + held(Key::Down), 0.0f, 1.0f) +
                gamepadAxis(GamepadAxis::LeftY);
    }
    // A held value joins whatever the keys and stick gave, and also works for names other than the
    // two above. The last clamp bounds the sum: D with a held 0.5 makes 1.5 and returns 1.
    if (auto it = heldAxes_.find(name); it != heldAxes_.end()) value += it->second;
    return std::clamp(value, -1.0f, 1.0f);
}

void Input::holdAxis(std::string name, float value) {
    // Zero means no hold, so the entry is dropped; other values stay until replaced or reset.
    if (value == 0.0f) {
        heldAxes_.erase(name);
    } else {
        heldAxes_[std::move(name)] = value;
    }
}

void Input::registerAxis(std::shared_ptr<VirtualAxis> axis) {
    if (!axis) return;
    std::string name = axis->name();
    // An axis already registered under this name is replaced.
    axes_[std::move(name)] = std::move(axis);
}

void Input::unregisterAxis(std::string_view name) {
    if (auto it = axes_.find(name); it != axes_.end()) axes_.erase(it);
}

bool Input::axisExists(std::string_view name) const {
    return axes_.find(name) != axes_.end();
}

// Reads registered virtual axes, not the keys, stick or held values that `rawAxis` combines; an
// unknown name gives 0.
float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second->value();
}

VirtualAxis* Input::virtualAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : it->second.get();
}

void Input::registerButton(std::shared_ptr<VirtualButton> button) {
    if (!button) return;
    std::string name = button->name();
    vbuttons_[std::move(name)] = std::move(button);
}

void Input::unregisterButton(std::string_view name) {
    if (auto it = vbuttons_.find(name); it != vbuttons_.end()) vbuttons_.erase(it);
}

bool Input::buttonExists(std::string_view name) const {
    return vbuttons_.find(name) != vbuttons_.end();
}

bool Input::buttonDown(std::string_view name) const {
    auto it = vbuttons_.find(name);
    return it != vbuttons_.end() && it->second->down_;
}
bool Input::buttonHeld(std::string_view name) const {
    auto it = vbuttons_.find(name);
    return it != vbuttons_.end() && it->second->held_;
}
bool Input::buttonUp(std::string_view name) const {
    auto it = vbuttons_.find(name);
    return it != vbuttons_.end() && it->second->up_;
}

void Input::queue(InputEvent event, int framesLater) {
    // Batch 0 is the one the next `beginFrame` applies, and negative delays count as 0. Queuing 2
    // frames ahead on an empty queue makes three batches; the empty ones each use up a frame and
    // so keep the delay.
    const std::size_t at = static_cast<std::size_t>(std::max(0, framesLater));
    while (batches_.size() <= at) batches_.emplace_back();
    batches_[at].push_back(std::move(event));
}

void Input::queueKeyPress(Key key) {
    // The release sits one batch later, so the key reads down and held in one frame and up in the
    // next.
    queueKey(key, true, 0);
    queueKey(key, false, 1);
}

void Input::queueTap(glm::vec2 screenPosition, int fingerId) {
    queue(TouchEvent{fingerId, TouchPhase::Began, screenPosition}, 0);
    queue(TouchEvent{fingerId, TouchPhase::Ended, screenPosition}, 1);
}

bool Input::hasQueuedEvents() const {
    return std::any_of(batches_.begin(), batches_.end(), [](const auto& b) { return !b.empty(); });
}

// Clears device state, held axes and waiting events. Registered virtual axes and buttons stay, as
// does the last pointer position.
void Input::reset() {
    keys_ = {};
    buttons_ = {};
    pad_ = {};
    touches_.clear();
    pointerFinger_ = -1;
    heldAxes_.clear();
    batches_.clear();
}

void Input::beginFrame(std::vector<InputEvent>& applied) {
    applied.clear();
    for (KeyState& k : keys_) k.down = k.up = false;
    for (ButtonState& b : buttons_) b.down = b.up = false;
    // An ended touch stays listed through the frame in which it ended, so readers can see the end,
    // and is dropped here at the start of the next.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Touches left over start the frame as still; a move in this batch marks them again. This also
    // takes them out of Began, which lets a deferred end go through.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (auto& [name, button] : vbuttons_) {
        // Each queued edge becomes visible for one frame and its queue flag is cleared. This has
        // to run before the early return below, or edges would stick in frames without events.
        button->down_ = std::exchange(button->downQueued_, false);
        button->up_ = std::exchange(button->upQueued_, false);
    }
    if (batches_.empty()) return;
    std::vector<InputEvent> batch = std::move(batches_.front());
    batches_.pop_front();
    std::deque<std::vector<InputEvent>> later;
    for (const InputEvent& e : batch) apply(e, later, applied);
    // Deferred ends go ahead of the next batch's own events to keep their order. With W down and
    // up in this batch and W down in the next, the next frame applies the up first, then a fresh
    // press.
    if (!later.empty() && !later.front().empty()) {
        if (batches_.empty()) batches_.emplace_back();
        auto& next = batches_.front();
        next.insert(next.begin(), later.front().begin(), later.front().end());
    }
}

// Applies one event; an end that would hide a beginning of the same frame goes to `later`.
void Input::apply(const InputEvent& event, std::deque<std::vector<InputEvent>>& later,
                  std::vector<InputEvent>& applied) {
    const auto defer = [&] {
        if (later.empty()) later.emplace_back();
        later.front().push_back(event);
    };
    // Lets a touch act as button 0. It needs no deferral of its own, because the touch branch puts
    // off an end that meets a touch still in Began.
    const auto pointerButton = [&](bool down, glm::vec2 position) {
        ButtonState& b = buttons_[0];
        pointer_ = position;
        if (down) {
            if (!b.held) b.down = true;
            b.held = true;
        } else if (b.held) {
            b.held = false;
            b.up = true;
        }
    };
    if (const auto* k = std::get_if<KeyEvent>(&event)) {
        KeyState& s = keys_[index(k->key)];
        if (k->down) {
            // A repeated down for a key already held makes no second down edge.
            if (!s.held) s.down = true;
            s.held = true;
        } else if (s.down) {
            defer();
        } else if (s.held) {
            s.held = false;
            s.up = true;
        }
    } else if (const auto* m = std::get_if<PointerMoveEvent>(&event)) {
        pointer_ = m->position;
        applied.push_back(event);
    } else if (const auto* b = std::get_if<PointerButtonEvent>(&event)) {
        if (b->button < 0 || b->button > 2) return;
        ButtonState& s = buttons_[static_cast<std::size_t>(b->button)];
        // The position is taken even if the release is then deferred; the deferred event sets it
        // again next frame.
        pointer_ = b->position;
        if (b->down) {
            if (!s.held) s.down = true;
            s.held = true;
        } else if (s.down) {
            defer();
            return;
        } else if (s.held) {
            s.held = false;
            s.up = true;
        }
        applied.push_back(event);
    } else if (const auto* t = std::get_if<TouchEvent>(&event)) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& x) { return x.fingerId == t->fingerId; });
        switch (t->phase) {
            case TouchPhase::Began:
                if (it != touches_.end()) {
                    // The ended record must stay visible this frame, so the new touch waits. A
                    // Began for a finger still down counts as movement and is not reported in
                    // `applied`.
                    if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                        defer();  // the same finger again: next frame
                        return;
                    }
                    it->deltaPosition += t->position - it->position;
                    it->position = t->position;
                    return;
                }
                touches_.push_back(
                    Touch{t->fingerId, t->position, glm::vec2(0.0f), TouchPhase::Began});
                // The first finger down while none is the pointer takes that role; further fingers
                // are tracked as touches without pressing the button.
                if (pointerFinger_ < 0) {
                    pointerFinger_ = t->fingerId;
                    pointerButton(true, t->position);
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (it == touches_.end()) return;
                // Movement adds up over the frame: going from x 10 to 14 and then to 20 leaves a
                // delta of 10.
                it->deltaPosition += t->position - it->position;
                it->position = t->position;
                // Began is kept even if the finger moves in the same frame, because readers and
                // the end check below depend on it.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                if (pointerFinger_ == t->fingerId) pointer_ = t->position;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it == touches_.end()) return;
                if (it->phase == TouchPhase::Began) {
                    defer();
                    return;
                }
                it->deltaPosition += t->position - it->position;
                it->position = t->position;
                it->phase = t->phase;
                if (pointerFinger_ == t->fingerId) {
                    // Frees the role for the next finger that begins; fingers already down do not
                    // inherit it.
                    pointerFinger_ = -1;
                    pointerButton(false, t->position);
                }
                break;
        }
        applied.push_back(event);
    } else if (const auto* g = std::get_if<GamepadAxisEvent>(&event)) {
        // The value holds until another event for this axis or a reset.
        pad_[static_cast<std::size_t>(g->axis)] = std::clamp(g->value, -1.0f, 1.0f);
    } else if (std::holds_alternative<ButtonPressEvent>(event)) {
        // Changes no input state; it is passed on for the caller to handle.
        applied.push_back(event);
    }
}

}  // namespace castelli
