// Device input: SDL events turned into the engine's terms (key names, pointer and finger
// positions in screen points with the origin at the bottom left and y up, game pad axes),
// ready for the engine's input queue. The engine letterboxes the positions onto the
// reference canvas itself, from the screen size it is given (the window's size in points).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Input.h"  // TouchPhase

union SDL_Event;
struct _SDL_GameController;

namespace castelli {

/// A key went down or up, named as the engine names keys ("Escape", "Back" for the device's
/// back button, "W", "Up", "Space", "Return", "LeftShift", "1"); keys the engine does not
/// know keep SDL's name.
struct KeyInput {
    std::string name;
    bool down = true;
    bool repeat = false;
};

/// The mouse: a move, or the primary (or another) button going down or up.
struct PointerInput {
    enum class Kind { Move, Down, Up } kind = Kind::Move;
    int button = 0;         ///< 0 primary, 1 secondary, 2 middle
    glm::vec2 position{0};  ///< screen points, y up
};

/// A finger on the screen.
struct TouchInput {
    std::int64_t finger = 0;  ///< stable while the finger stays down
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0};  ///< on the reference canvas
};

/// A game pad stick or trigger moved ("LeftX", "LeftY", "RightX", "RightY",
/// "TriggerLeft", "TriggerRight").
struct PadAxisInput {
    std::string axis;
    float value = 0.0f;  ///< sticks -1 to 1 (y positive when pushed forward), triggers 0 to
                         ///< 1; values within the dead zone read 0
};

/// A game pad button ("A", "B", "X", "Y", "Back", "Start", "DPadUp" ...).
struct PadButtonInput {
    std::string button;
    bool down = true;
};

/// The window asked to close.
struct QuitInput {};

using DeviceInput =
    std::variant<KeyInput, PointerInput, TouchInput, PadAxisInput, PadButtonInput, QuitInput>;

class InputPump {
  public:
    InputPump();
    ~InputPump();
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    /// One SDL event in the engine's terms, for a window of `windowSize` points; nothing for
    /// events the game does not use (and for mouse events SDL made up from touches).
    static std::optional<DeviceInput> translate(const SDL_Event& event, glm::vec2 windowSize);

    /// Reads every pending SDL event into `out` (appending); opens game pads as they are
    /// plugged in. Returns false once the window has been asked to close.
    bool poll(std::vector<DeviceInput>& out, glm::vec2 windowSize);

  private:
    std::map<std::int32_t, _SDL_GameController*> pads_;
    bool quit_ = false;
};

/// The dead zone of the game pad sticks, as a fraction of their travel.
inline constexpr float kPadDeadZone = 0.15f;

/// A raw stick value (-32768..32767) as -1..1 with the dead zone taken out.
float padAxisValue(int raw);

}  // namespace castelli
