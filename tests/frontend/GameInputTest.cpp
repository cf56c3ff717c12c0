// Device input in the engine's terms: keys, pointer, fingers with small ids, the game pad.
#include "frontend/GameInput.h"

#include <gtest/gtest.h>

namespace castelli {
namespace {

// Passes the inputs to one feeder in order and collects what it appends, so a dropped input shows
// up as a missing event. Finger ids last between calls because the feeder belongs to the caller.
std::vector<InputEvent> feed(InputFeeder& feeder, const std::vector<DeviceInput>& devices) {
    std::vector<InputEvent> out;
    for (const DeviceInput& d : devices) feeder.translate(d, out);
    return out;
}

TEST(GameInput, KeysByNameWithoutRepeatsAndUnknownKeysDropped) {
    InputFeeder feeder;
    // Four inputs leave two events: W is dropped as a repeat and F13 as an unknown name, which
    // puts the release of Back at index 1.
    const auto out = feed(feeder, {KeyInput{"Escape", true, false}, KeyInput{"W", true, true},
                                   KeyInput{"Back", false, false}, KeyInput{"F13", true, false}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<KeyEvent>(out[0]).key, Key::Escape);
    EXPECT_TRUE(std::get<KeyEvent>(out[0]).down);
    EXPECT_EQ(std::get<KeyEvent>(out[1]).key, Key::Back);
    EXPECT_FALSE(std::get<KeyEvent>(out[1]).down);
}

TEST(GameInput, TheMouseIsThePointer) {
    InputFeeder feeder;
    const auto out = feed(feeder, {PointerInput{PointerInput::Kind::Move, 0, {10, 20}},
                                   PointerInput{PointerInput::Kind::Down, 0, {10, 20}},
                                   PointerInput{PointerInput::Kind::Up, 1, {11, 21}}});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(std::get<PointerMoveEvent>(out[0]).position, glm::vec2(10, 20));
    const auto& down = std::get<PointerButtonEvent>(out[1]);
    EXPECT_TRUE(down.down);
    EXPECT_EQ(down.button, 0);
    const auto& up = std::get<PointerButtonEvent>(out[2]);
    EXPECT_FALSE(up.down);
    EXPECT_EQ(up.button, 1);
    EXPECT_EQ(up.position, glm::vec2(11, 21));
}

TEST(GameInput, FingersGetTheSmallestFreeIdsWhileTheyAreDown) {
    InputFeeder feeder;
    // The position is made from the finger's own number, so an event carrying another finger's
    // position would be noticed below.
    const auto touch = [](std::int64_t finger, TouchPhase phase) {
        return TouchInput{finger, phase, {float(finger), 0.0f}};
    };
    struct Step {
        TouchInput input;
        int id;  // -1: nothing reaches the engine
    };
    // The steps share one feeder and depend on their order. 7001 takes id 0 and 9002 takes id 1;
    // when 7001 lifts, 0 is free again and goes to 5003 while 1 is still in use. The event that
    // ends a touch still carries the id the finger had, so the id may only be given up once that
    // event is made.
    const Step steps[] = {
        {touch(7001, TouchPhase::Began), 0},  {touch(9002, TouchPhase::Began), 1},
        {touch(7001, TouchPhase::Moved), 0},  {touch(7001, TouchPhase::Ended), 0},
        {touch(5003, TouchPhase::Began), 0},  {touch(9002, TouchPhase::Canceled), 1},
        {touch(4444, TouchPhase::Moved), -1},  // went down before the game was watching
        {touch(9002, TouchPhase::Ended), -1},  // already gone
    };
    for (const Step& step : steps) {
        const auto out = feed(feeder, {step.input});
        if (step.id < 0) {
            // The device's finger number is printed on failure to tell which step went wrong.
            EXPECT_TRUE(out.empty()) << step.input.finger;
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        const auto& t = std::get<TouchEvent>(out[0]);
        EXPECT_EQ(t.fingerId, step.id) << step.input.finger;
        EXPECT_EQ(t.phase, step.input.phase);
        EXPECT_EQ(t.position, step.input.position);
    }
    // Only 5003 is left: 7001 ended, 9002 was cancelled and 4444 never began.
    EXPECT_EQ(feeder.fingersDown(), 1u);
}

TEST(GameInput, TheGamePadDrivesTheSticksAndTheKeysTheGameReads) {
    InputFeeder feeder;
    // Seven inputs leave five events, because the trigger axis and the left shoulder button
    // produce nothing. The indices below count only what is left, so A is at 2 and not at 3.
    const auto out = feed(feeder, {PadAxisInput{"LeftY", 0.5f}, PadAxisInput{"RightX", -1.0f},
                                   PadAxisInput{"TriggerLeft", 1.0f}, PadButtonInput{"A", true},
                                   PadButtonInput{"Start", true}, PadButtonInput{"DPadLeft", false},
                                   PadButtonInput{"LeftShoulder", true}});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(std::get<GamepadAxisEvent>(out[0]).axis, GamepadAxis::LeftY);
    EXPECT_FLOAT_EQ(std::get<GamepadAxisEvent>(out[0]).value, 0.5f);
    EXPECT_EQ(std::get<GamepadAxisEvent>(out[1]).axis, GamepadAxis::RightX);
    EXPECT_EQ(std::get<KeyEvent>(out[2]).key, Key::PadSouth);
    // Start and the directional pad arrive as the same keys a keyboard sends, so the receiver
    // needs no separate case for them.
    EXPECT_EQ(std::get<KeyEvent>(out[3]).key, Key::Escape);
    EXPECT_EQ(std::get<KeyEvent>(out[4]).key, Key::Left);
    EXPECT_FALSE(std::get<KeyEvent>(out[4]).down);
    EXPECT_EQ(keyForPadButton("B"), Key::Back);
}

}  // namespace
}  // namespace castelli
