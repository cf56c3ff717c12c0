/*
 * Turns the frame's device input into engine events and queues them in the order they arrived.
 * feed() passes each input through translate(), which drops key repeats and any key, axis or
 * button without an engine counterpart. Touches depend on state kept between frames: fingers_ maps
 * each device finger to a small id from its first touch until it ends or is cancelled.
 */
#include "frontend/GameInput.h"

#include <utility>

namespace castelli {
namespace {

constexpr std::pair<std::string_view, Key> kPadKeys[] = {
    {"A", Key::PadSouth},    {"B", Key::Back},          {"Back", Key::Back},
    {"Start", Key::Escape},  {"DPadUp", Key::Up},       {"DPadDown", Key::Down},
    {"DPadLeft", Key::Left}, {"DPadRight", Key::Right},
};

std::optional<GamepadAxis> padAxis(std::string_view name) {
    if (name == "LeftX") return GamepadAxis::LeftX;
    if (name == "LeftY") return GamepadAxis::LeftY;
    if (name == "RightX") return GamepadAxis::RightX;
    if (name == "RightY") return GamepadAxis::RightY;
    return std::nullopt;
}

}  // namespace

// Names must match the table exactly, including case; two of them, B and Back, give the same key.
std::optional<Key> keyForPadButton(std::string_view button) {
    for (const auto& [name, key] : kPadKeys)
        if (name == button) return key;
    return std::nullopt;
}

// A known finger keeps its id in every phase. An unknown one gets an id only when it begins;
// otherwise the result is -1 and the caller drops the event.
int InputFeeder::fingerId(std::int64_t finger, bool began) {
    if (const auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!began) return -1;
    // The smallest id no finger holds, so ids stay small and the first finger is 0.
    int id = 0;
    // Tries 0, 1, 2 and so on against all held ids: with 0 and 2 held, 0 is taken and 1 is
    // returned. The break leaves before the increment, so id is still the free one.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [device, held] : fingers_) taken = taken || held == id;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

void InputFeeder::translate(const DeviceInput& device, std::vector<InputEvent>& out) {
    if (const auto* k = std::get_if<KeyInput>(&device)) {
        if (k->repeat) return;
        if (const std::optional<Key> key = keyFromName(k->name))
            out.push_back(KeyEvent{*key, k->down});
    } else if (const auto* p = std::get_if<PointerInput>(&device)) {
        if (p->kind == PointerInput::Kind::Move)
            out.push_back(PointerMoveEvent{p->position});
        else
            out.push_back(
                PointerButtonEvent{p->button, p->kind == PointerInput::Kind::Down, p->position});
    } else if (const auto* t = std::get_if<TouchInput>(&device)) {
        const int id = fingerId(t->finger, t->phase == TouchPhase::Began);
        if (id < 0) return;  // a finger that went down before the game was watching
        // The id was looked up before this erase, so the final event still carries it, and the
        // next finger may reuse it within the same frame.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
            fingers_.erase(t->finger);
        out.push_back(TouchEvent{id, t->phase, t->position});
    } else if (const auto* a = std::get_if<PadAxisInput>(&device)) {
        if (const std::optional<GamepadAxis> axis = padAxis(a->axis))
            out.push_back(GamepadAxisEvent{*axis, a->value});
    } else if (const auto* b = std::get_if<PadButtonInput>(&device)) {
        if (const std::optional<Key> key = keyForPadButton(b->button))
            out.push_back(KeyEvent{*key, b->down});
    }
}

void InputFeeder::feed(const std::vector<DeviceInput>& devices, Input& input) {
    scratch_.clear();
    for (const DeviceInput& device : devices) translate(device, scratch_);
    for (InputEvent& event : scratch_) input.queue(std::move(event));
}

}  // namespace castelli
