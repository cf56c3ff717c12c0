/*
 * Turns SDL events into the engine's input values. poll drains SDL's queue: it handles pads being
 * plugged in and pulled out itself, and passes every other event to translate, which keeps no
 * state and returns nothing for events to be dropped. The name helpers return null for what they
 * do not map; for pads that drops the event, while keys fall back to SDL's own name. InputPump
 * owns the open pads, keyed by instance id, and remembers a quit request for good.
 */
#include "frontend/InputPump.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace castelli {
namespace {

// SDL counts from the top left, the engine from the bottom left.
glm::vec2 yUp(glm::vec2 point, glm::vec2 windowSize) {
    // In a window 600 points high, a point 100 from the top comes out at 500.
    return {point.x, windowSize.y - point.y};
}

// Only keys whose SDL name differs from the engine's are listed, such as "Left Shift" for
// "LeftShift"; null tells translate to ask SDL.
const char* keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK:
            return "Back";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LCTRL:
            return "LeftControl";
        default:
            return nullptr;
    }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the engine 0, 2, 1.
int engineButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Extra buttons only shift down by one: SDL's 4 becomes 3, clear of the three above.
            return sdlButton - 1;
    }
}

const char* padAxisName(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "LeftX";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "LeftY";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "RightX";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "RightY";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "TriggerLeft";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "TriggerRight";
        default:
            return nullptr;
    }
}

const char* padButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "DPadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "DPadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "DPadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "DPadRight";
        default:
            return nullptr;
    }
}

}  // namespace

// Rescales what lies beyond the dead zone so the value grows from 0 at its edge instead of jumping
// to 0.15, and still reaches 1 at full travel. A raw value near 0.6 of the range gives (0.6 -
// 0.15) / 0.85, about 0.53. The clamp matters for -32768, which would otherwise fall just below
// -1.
float padAxisValue(int raw) {
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kPadDeadZone) return 0.0f;
    return std::copysign((magnitude - kPadDeadZone) / (1.0f - kPadDeadZone), v);
}

InputPump::InputPump() = default;

InputPump::~InputPump() {
    // Closes the pads still plugged in; poll has already closed and erased those that were
    // removed.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

std::optional<DeviceInput> InputPump::translate(const SDL_Event& e, glm::vec2 windowSize) {
    switch (e.type) {
        case SDL_QUIT:
            return QuitInput{};
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyInput k;
            k.down = e.type == SDL_KEYDOWN;
            k.repeat = e.key.repeat != 0;
            // The physical back key is recognised by scancode first, whatever key code the layout
            // gives it.
            if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                k.name = "Back";
            } else if (const char* own = keyName(e.key.keysym.sym)) {
                k.name = own;
            } else {
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                // SDL gives an empty string for a key without a name; such a key is dropped rather
                // than queued nameless.
                if (!name || !*name) return std::nullopt;
                k.name = name;
            }
            return k;
        }
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. The finger events below
            // already carry them, so letting these through would count each touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return PointerInput{PointerInput::Kind::Move, 0,
                                yUp({float(e.motion.x), float(e.motion.y)}, windowSize)};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return PointerInput{
                e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up,
                engineButton(e.button.button),
                yUp({float(e.button.x), float(e.button.y)}, windowSize)};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchInput t;
            t.finger = std::int64_t(e.tfinger.fingerId);
            t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
            // Fingers come in window fractions; off-window positions are kept, not clamped,
            // so a drag leaving the window ends where it left.
            t.position = yUp({e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y}, windowSize);
            return t;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = padAxisName(e.caxis.axis);
            if (!name) return std::nullopt;
            // The dead zone is taken out before the sign is changed; it is symmetric, so the order
            // does not alter the size. A stick pushed fully forward reads -32768, becomes -1 here
            // and 1 after the flip.
            float value = padAxisValue(e.caxis.value);
            // SDL's y grows downwards; the game's "forward" is positive.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ||
                e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
                value = -value;
            // Triggers rest at 0 and have no negative side, so anything below 0 is cut off.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                value = std::max(value, 0.0f);
            return PadAxisInput{name, value};
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = padButtonName(e.cbutton.button);
            if (!name) return std::nullopt;
            return PadButtonInput{name, e.type == SDL_CONTROLLERBUTTONDOWN};
        }
        default:
            return std::nullopt;
    }
}

// Events are appended in the order SDL delivers them, and `out` is not cleared, so the caller
// empties it between frames if it wants only new input.
bool InputPump::poll(std::vector<DeviceInput>& out, glm::vec2 windowSize) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            // Without SDL's game controller subsystem running there is nothing to open the pad
            // with.
            if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) continue;
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index, which can shift as pads come and go,
                // while the removed event carries the instance id. The map is keyed by the id so
                // that a removal finds its pad. A pad must stay open for its axis and button
                // events to arrive.
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                pads_[id] = pad;
                logDebug("INPUT",
                         std::string("game pad: ") +
                             (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            }
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            const auto it = pads_.find(e.cdevice.which);
            // A pad that was never opened, because opening failed or the subsystem was down, has
            // no entry.
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            continue;
        }
        if (std::optional<DeviceInput> input = translate(e, windowSize)) {
            // The flag is never reset, so this and every later poll returns false. The quit is
            // also appended to `out`, and the events queued behind it are still read.
            if (std::holds_alternative<QuitInput>(*input)) quit_ = true;
            out.push_back(std::move(*input));
        }
    }
    return !quit_;
}

}  // namespace castelli
