// Input: device state of the frame, the engine's raw axes, and the manager of virtual axes.
//
// Device events (keys, pointer, touches, game-pad axes, UI button presses) are queued by the
// frontend or a script and applied at step 1 of the next frame, so every component of a frame
// sees the same input. The queue keeps frame batches: `queue(event, framesLater)` lets a script
// put a finger down now and lift it two frames later. A touch that begins and ends in one
// batch has its end moved to the next frame, so its Began phase is always seen.
//
// Coordinates: screen pixels with the origin at the bottom-left, y up (the reference canvas
// uses the same orientation). The first finger also drives the pointer (button 0), so code
// that reads the pointer works under touch; a mouse makes no touches.
//
// Virtual axes and buttons belong to their owners (on-screen sticks): reading an axis that no
// one registered gives 0, with no fallback to the raw axes, so a stick switched off really
// stops the movement it fed.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/GameObject.h"

namespace castelli {

enum class Key : std::uint8_t {
    Escape,
    Back,  // Back: the device's back button
    W,
    A,
    S,
    D,
    Q,
    E,
    F,
    R,
    Up,
    Down,
    Left,
    Right,
    Space,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    PadSouth,  // PadSouth: the game pad's bottom face button
    Count
};

/// The key named `name` ("Escape", "Back", "W", "Up", "Space", "Return", "1" ...), if any.
std::optional<Key> keyFromName(std::string_view name);
/// The name of `key` as keyFromName reads it.
std::string_view keyName(Key key);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during this frame.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       ///< screen pixels, y up
    glm::vec2 deltaPosition{0.0f};  ///< movement during this frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Count };

/// A device event for the queue.
struct KeyEvent {
    Key key;
    bool down;
};
struct PointerMoveEvent {
    glm::vec2 position;
};
struct PointerButtonEvent {
    int button;  ///< 0 primary, 1 secondary, 2 middle
    bool down;
    glm::vec2 position;
};
struct TouchEvent {
    int fingerId;
    TouchPhase phase;  ///< Began, Moved, Ended or Canceled
    glm::vec2 position;
};
struct GamepadAxisEvent {
    GamepadAxis axis;
    float value;  ///< -1 .. 1, y up
};
struct ButtonPressEvent {
    ObjectRef button;  ///< a UI button pressed by name (scripts): its bindings run at step 1
};
using InputEvent = std::variant<KeyEvent, PointerMoveEvent, PointerButtonEvent, TouchEvent,
                                GamepadAxisEvent, ButtonPressEvent>;

/// A named axis of the input manager; its owner writes the value.
class VirtualAxis {
  public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float value() const { return value_; }
    /// Sets the value the axis reads.
    void update(float value) { value_ = value; }

  private:
    std::string name_;
    float value_ = 0.0f;
};

/// A named button of the input manager; its owner presses and releases it.
class VirtualButton {
  public:
    explicit VirtualButton(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    /// The button goes down (seen as "down this frame" in the next frame's input).
    void press();
    /// The button comes up.
    void release();

  private:
    friend class Input;
    std::string name_;
    bool held_ = false;
    bool downQueued_ = false;
    bool upQueued_ = false;
    bool down_ = false;
    bool up_ = false;
};

class Input {
  public:
    Input();

    // ---- device state of this frame ----
    /// The key went down this frame.
    bool keyDown(Key key) const { return keys_[index(key)].down; }
    /// The key is held.
    bool keyHeld(Key key) const { return keys_[index(key)].held; }
    /// The key came up this frame.
    bool keyUp(Key key) const { return keys_[index(key)].up; }
    /// Any key went down this frame.
    bool anyKeyDown() const;

    /// Pointer position in screen pixels (y up).
    glm::vec2 pointerPosition() const { return pointer_; }
    /// Pointer button went down this frame (0 primary).
    bool pointerDown(int button = 0) const;
    bool pointerHeld(int button = 0) const;
    bool pointerUp(int button = 0) const;

    /// Fingers on the screen this frame (including those that ended this frame).
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// The finger at `index` of touches().
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

    /// The engine's own axes "Horizontal" and "Vertical" (WASD, arrows, left stick, and held
    /// axes), -1 .. 1; 0 for other names.
    float rawAxis(std::string_view name) const;
    /// Holds a device axis at `value` until changed (a script's `axis` line, a held stick);
    /// it adds to the keys in rawAxis.
    void holdAxis(std::string name, float value);
    /// Game-pad axis as last reported.
    float gamepadAxis(GamepadAxis axis) const { return pad_[static_cast<std::size_t>(axis)]; }

    // ---- input manager: virtual axes and buttons ----
    /// Registers `axis` under its name, replacing the axis held under that name.
    void registerAxis(std::shared_ptr<VirtualAxis> axis);
    /// Takes the name out (nothing if absent).
    void unregisterAxis(std::string_view name);
    /// Whether an axis is registered under `name`.
    bool axisExists(std::string_view name) const;
    /// Value of the virtual axis `name`; 0 when none is registered.
    float axis(std::string_view name) const;
    /// The registered axis, or nullptr.
    VirtualAxis* virtualAxis(std::string_view name) const;

    void registerButton(std::shared_ptr<VirtualButton> button);
    void unregisterButton(std::string_view name);
    bool buttonExists(std::string_view name) const;
    /// The virtual button went down this frame.
    bool buttonDown(std::string_view name) const;
    bool buttonHeld(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    // ---- the queue ----
    /// Queues a device event for step 1 of the next frame (+ framesLater).
    void queue(InputEvent event, int framesLater = 0);
    void queueKey(Key key, bool down, int framesLater = 0) {
        queue(KeyEvent{key, down}, framesLater);
    }
    /// A key goes down next frame and comes up the frame after.
    void queueKeyPress(Key key);
    /// A finger goes down at `position` next frame and is lifted the frame after.
    void queueTap(glm::vec2 screenPosition, int fingerId = 0);
    /// A button's bindings run at the next frame's step 1 (if it is still pressable then).
    void queueButtonPress(ObjectRef button) { queue(ButtonPressEvent{button}); }
    /// Whether anything is waiting in the queue.
    bool hasQueuedEvents() const;

    /// Step 1: ends last frame's one-frame states and applies the next batch. Events that the
    /// engine routes on (pointer, touches, button presses) are returned in `applied`.
    void beginFrame(std::vector<InputEvent>& applied);
    /// Forgets every held state and queued event (scene tests).
    void reset();

  private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    void apply(const InputEvent& event, std::deque<std::vector<InputEvent>>& later,
               std::vector<InputEvent>& applied);

    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<ButtonState, 3> buttons_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> pad_{};
    glm::vec2 pointer_{0.0f};
    int pointerFinger_ = -1;  // finger that drives the pointer, -1 none
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> heldAxes_;
    std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes_;
    std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> vbuttons_;
    std::deque<std::vector<InputEvent>> batches_;
};

}  // namespace castelli
