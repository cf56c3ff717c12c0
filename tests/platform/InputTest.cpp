// Device input applied at step 1, the raw axes and the manager of virtual axes.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace castelli {
namespace {

// Feeds synthetic keys, touches and on-screen controls into Input and checks what game code would
// read frame by frame. Queued device events take effect when the next frame runs, so tests queue,
// step, then query. Virtual axes and buttons are shared objects registered by name; an axis value
// is readable at once, while a button press is checked after a frame.
TEST_F(EngineTest, KeysAreDownForExactlyOneFrame) {
    Input& in = e().input();
    in.queueKeyPress(Key::Escape);
    EXPECT_FALSE(in.keyDown(Key::Escape)) << "queued input waits for the next frame";
    frames(1);
    EXPECT_TRUE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.keyHeld(Key::Escape));
    frames(1);
    EXPECT_FALSE(in.keyDown(Key::Escape));
    // queueKeyPress queued the release as well; it shows one frame after the press.
    EXPECT_TRUE(in.keyUp(Key::Escape));
    // Down and up in one batch: the up waits a frame so the press is seen.
    in.queueKey(Key::Back, true);
    in.queueKey(Key::Back, false);
    frames(1);
    EXPECT_TRUE(in.keyDown(Key::Back));
    frames(1);
    EXPECT_TRUE(in.keyUp(Key::Back));
    EXPECT_EQ(keyFromName("Escape"), Key::Escape);
    EXPECT_EQ(keyFromName("Space"), Key::Space);
    EXPECT_EQ(keyFromName("Nope"), std::nullopt);
}

TEST_F(EngineTest, TouchesGoThroughTheirPhasesAndDriveThePointer) {
    Input& in = e().input();
    in.queue(TouchEvent{3, TouchPhase::Began, {100, 100}});
    in.queue(TouchEvent{3, TouchPhase::Moved, {130, 90}}, 1);
    // The last argument delays the event in frames: 0 for Began, 1 for Moved and 3 for Ended.
    // Nothing is queued for the third frame, so the touch reports Stationary there.
    in.queue(TouchEvent{3, TouchPhase::Ended, {130, 90}}, 3);
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                   TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        frames(1);
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touch(0).phase, phase);
    }
    frames(1);
    // An ended touch stays listed for its final frame and is gone in the next.
    EXPECT_EQ(in.touchCount(), 0);

    in.queueTap({5, 6});
    frames(1);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(5, 6));
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    frames(1);
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
}

TEST_F(EngineTest, VirtualAxesBelongToTheirOwnersWithNoFallback) {
    Input& in = e().input();
    in.queueKey(Key::D, true);
    frames(1);
    EXPECT_EQ(in.rawAxis("Horizontal"), 1.0f);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f)
        << "no stick registered: the keys do not move the player";

    auto stick = std::make_shared<VirtualAxis>("Horizontal");
    stick->update(0.5f);
    in.registerAxis(stick);
    // Read with no frame in between: the axis value is live, not sampled at the start of a frame.
    EXPECT_EQ(in.axis("Horizontal"), 0.5f);
    auto other = std::make_shared<VirtualAxis>("Horizontal");
    other->update(-0.25f);
    in.registerAxis(other);  // replaces the axis held under that name
    EXPECT_EQ(in.axis("Horizontal"), -0.25f);
    in.unregisterAxis("Horizontal");
    EXPECT_FALSE(in.axisExists("Horizontal"));
    // The first stick does not come back when its replacement is removed, and reading an absent
    // axis gives 0 rather than failing.
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);

    // Sets the raw axis without a key or a frame, and with a partial value that a single key does
    // not give.
    in.holdAxis("Vertical", 0.75f);
    EXPECT_EQ(in.rawAxis("Vertical"), 0.75f);

    auto jump = std::make_shared<VirtualButton>("Jump");
    in.registerButton(jump);
    jump->press();
    frames(1);
    EXPECT_TRUE(in.buttonDown("Jump"));
    frames(1);
    // Down lasts one frame, but held stays true because the button has not been released.
    EXPECT_FALSE(in.buttonDown("Jump"));
    EXPECT_TRUE(in.buttonHeld("Jump"));
}

}  // namespace
}  // namespace castelli
