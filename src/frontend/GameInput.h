// Device input handed to the engine: keys by name, the mouse as the pointer, each finger as a
// touch with a small id of its own, the game pad's sticks as the engine's pad axes and its
// buttons as the keys the game already reads (A jumps, B and Back go back, Start is Escape,
// the pad's cross walks like the arrow keys).
//
// Positions stay as InputPump gives them: screen points, y up, which is what the engine's
// screen size is set to (the window's size in points), so the engine letterboxes them onto the
// reference canvas exactly as the frontend draws it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/InputPump.h"
#include "platform/Input.h"

namespace castelli {

/// The engine key a game pad button stands for, if any.
std::optional<Key> keyForPadButton(std::string_view button);

class InputFeeder {
  public:
    /// Queues the frame's device input on `input` for the engine's next frame. Key repeats
    /// are dropped: the engine sees a key go down once and stay held.
    void feed(const std::vector<DeviceInput>& devices, Input& input);
    /// The engine events of one device input (appended to `out`).
    void translate(const DeviceInput& device, std::vector<InputEvent>& out);

    /// Fingers on the screen now.
    std::size_t fingersDown() const { return fingers_.size(); }

  private:
    int fingerId(std::int64_t finger, bool began);

    std::map<std::int64_t, int> fingers_;  // device finger -> engine finger id
    std::vector<InputEvent> scratch_;
};

}  // namespace castelli
