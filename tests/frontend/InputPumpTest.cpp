/*
 * Checks how single SDL events become the engine's device input, without a window or an event
 * queue. Small builders fill in SDL_Event structs by hand, and InputPump::translate turns each one
 * into an optional variant, which is empty when the event is dropped. The window size goes in with
 * every call, because positions come out in its pixels, counted from the bottom left. Stick values
 * are also checked on their own through padAxisValue.
 */
#include "frontend/InputPump.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace castelli {
namespace {

const glm::vec2 kWindow{1280, 720};

// Sets both the key code and the scancode, as SDL does, so the tests hold whichever of the two the
// translation reads.
SDL_Event key(SDL_Keycode sym, SDL_Scancode scancode, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

// The value of which tells a real mouse from the one SDL derives from touches, so the caller
// chooses it.
SDL_Event mouseButton(int x, int y, Uint32 which, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, unlike the
// mouse's pixels.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(InputPump, KeysArriveByTheEnginesNames) {
    struct Row {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* name;
    };
    // The expected names are the engine's own and not always SDL's, which calls two of these keys
    // "AC Back" and "Left Shift".
    const Row rows[] = {{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"},
                        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "Back"},
                        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "LeftShift"},
                        {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
                        {SDLK_1, SDL_SCANCODE_1, "1"},
                        {SDLK_w, SDL_SCANCODE_W, "W"},
                        {SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"},
                        {SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"}};
    for (const Row& r : rows) {
        const auto input = InputPump::translate(key(r.sym, r.scancode), kWindow);
        // The optional must be checked first: dereferencing an empty one is undefined, and
        // std::get would throw on another alternative.
        ASSERT_TRUE(input && std::holds_alternative<KeyInput>(*input)) << r.name;
        EXPECT_EQ(std::get<KeyInput>(*input).name, r.name);
        EXPECT_TRUE(std::get<KeyInput>(*input).down);
    }
    const auto up = InputPump::translate(key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false), kWindow);
    EXPECT_FALSE(std::get<KeyInput>(*up).down);
}

TEST(InputPump, PointerPositionsCountFromTheBottomLeft) {
    struct Row {
        glm::vec2 window;
        glm::vec2 sdl;     // from the top left
        glm::vec2 screen;  // from the bottom left
    };
    // Only y is turned over, as height minus y: 720 - 700 = 20. The centre row alone would not
    // show a missing flip, since 360 maps to itself.
    const Row rows[] = {
        {{1280, 720}, {640, 360}, {640, 360}},
        {{1280, 720}, {0, 0}, {0, 720}},
        {{1280, 720}, {100, 700}, {100, 20}},
    };
    for (const Row& r : rows) {
        const auto input =
            InputPump::translate(mouseButton(int(r.sdl.x), int(r.sdl.y), 0), r.window);
        ASSERT_TRUE(input && std::holds_alternative<PointerInput>(*input));
        const PointerInput& p = std::get<PointerInput>(*input);
        EXPECT_EQ(p.kind, PointerInput::Kind::Down);
        EXPECT_EQ(p.button, 0);  // the primary button
        EXPECT_NEAR(p.position.x, r.screen.x, 0.01f);
        EXPECT_NEAR(p.position.y, r.screen.y, 0.01f);
    }
    // SDL numbers the buttons left 1, middle 2, right 3, while the engine has left 0 and right 1.
    // Subtracting one would therefore give 2 here.
    SDL_Event right = mouseButton(1, 1, 0);
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(std::get<PointerInput>(*InputPump::translate(right, kWindow)).button, 1);
}

TEST(InputPump, FingersAreTouchesAndNeverAlsoThePointer) {
    // 0.25 of 1280 is 320, and half of 720 is 360 from either edge.
    const auto down = InputPump::translate(finger(SDL_FINGERDOWN, 0.25f, 0.5f, 7), kWindow);
    ASSERT_TRUE(down && std::holds_alternative<TouchInput>(*down));
    EXPECT_EQ(std::get<TouchInput>(*down).phase, TouchPhase::Began);
    EXPECT_EQ(std::get<TouchInput>(*down).finger, 7);
    EXPECT_NEAR(std::get<TouchInput>(*down).position.x, 320.0f, 0.01f);
    EXPECT_NEAR(std::get<TouchInput>(*down).position.y, 360.0f, 0.01f);
    // A finger off the middle shows the flip: 0.9 of the way down leaves 0.1 of 720, which is 72
    // from the bottom.
    const auto low = InputPump::translate(finger(SDL_FINGERDOWN, 0.5f, 0.9f, 8), kWindow);
    EXPECT_NEAR(std::get<TouchInput>(*low).position.y, 72.0f, 0.01f);
    EXPECT_EQ(std::get<TouchInput>(
                  *InputPump::translate(finger(SDL_FINGERMOTION, 0.3f, 0.5f, 7), kWindow))
                  .phase,
              TouchPhase::Moved);
    EXPECT_EQ(
        std::get<TouchInput>(*InputPump::translate(finger(SDL_FINGERUP, 0.3f, 0.5f, 7), kWindow))
            .phase,
        TouchPhase::Ended);

    // The mouse events SDL makes up from a touch are dropped.
    EXPECT_FALSE(InputPump::translate(mouseButton(10, 10, SDL_TOUCH_MOUSEID), kWindow).has_value());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(InputPump::translate(motion, kWindow).has_value());
    // The same event from a real mouse passes, so the source decides and not the event type.
    // Without the filter one tap would arrive both as a touch and as a pointer.
    motion.motion.which = 0;
    EXPECT_TRUE(InputPump::translate(motion, kWindow).has_value());
}

TEST(InputPump, PadSticksHaveADeadZoneAndForwardIsPositive) {
    EXPECT_EQ(padAxisValue(0), 0.0f);
    EXPECT_EQ(padAxisValue(3000), 0.0f);  // resting sticks drift a little
    // Both ends must reach full deflection, although the negative side of a 16-bit value goes one
    // step further than the positive.
    EXPECT_FLOAT_EQ(padAxisValue(32767), 1.0f);
    EXPECT_FLOAT_EQ(padAxisValue(-32768), -1.0f);
    // 16000 is about 0.49 of full travel. The bound is lower, which leaves room for rescaling the
    // range beyond the dead zone.
    EXPECT_GT(padAxisValue(16000), 0.3f);

    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL reports a stick pushed forward as negative y, so the sign has to change on the way:
    // -32768 becomes +1.
    e.caxis.value = -32768;  // pushed away from the player
    const auto input = InputPump::translate(e, kWindow);
    ASSERT_TRUE(input && std::holds_alternative<PadAxisInput>(*input));
    EXPECT_EQ(std::get<PadAxisInput>(*input).axis, "LeftY");
    EXPECT_FLOAT_EQ(std::get<PadAxisInput>(*input).value, 1.0f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_EQ(std::get<PadButtonInput>(*InputPump::translate(button, kWindow)).button, "A");
}

TEST(InputPump, EventsTheGameDoesNotUseAreDropped) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(InputPump::translate(e, kWindow).has_value());
    // Of the two types tried here only quitting gets through, as an input of its own.
    e.type = SDL_QUIT;
    EXPECT_TRUE(std::holds_alternative<QuitInput>(*InputPump::translate(e, kWindow)));
}

}  // namespace castelli
