// The movement stick: finger pulls, the keyboard feeding it (not under a panel), and the four
// ways to stop it.
#include "navigation/MobileJoystick.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

// The stick's element is 320 units wide with its lower-left corner at (90, 90): it rests at
// (250, 250) on the reference canvas, which is also the headless screen.
constexpr glm::vec2 kRest{250.0f, 250.0f};

// Each test gets its own engine with one canvas and one stick, so held keys and registered axes do
// not carry over. Input is fed through the engine and read back as axis values and as the knob's
// offset from rest.
class MobileJoystickTest : public ::testing::Test {
  protected:
    MobileJoystickTest() : engine_(config()) {
        engine_.scenes().add("Stick", 0, [](Scene& scene) {
            GameObject& canvas = uikit::canvas(scene, "Canvas");
            uikit::movementStick(scene, canvas);
        });
        // A constructor cannot use the fatal ASSERT macros, since they return from the function,
        // so a failed load is only recorded here.
        EXPECT_TRUE(engine_.loadSceneNow("Stick"));
        engine_.runFrame();
    }
    static EngineConfig config() {
        EngineConfig c;
        c.useRegisteredScenes = false;
        c.persistentPrefs = false;
        return c;
    }
    MobileJoystick& stick() {
        return *engine_.find("Canvas/MobileJoystick")->getComponent<MobileJoystick>();
    }
    glm::vec2 axes() const {
        return {engine_.input().axis("Horizontal"), engine_.input().axis("Vertical")};
    }
    glm::vec2 knob() {
        return engine_.find("Canvas/MobileJoystick/Knob")
            ->getComponent<RectTransform>()
            ->anchoredPosition;
    }
    void finger(TouchPhase phase, glm::vec2 at) {
        // Every event uses finger 0 and gets a frame of its own, so Began is handled before the
        // Moved that follows.
        engine_.input().queue(TouchEvent{0, phase, at});
        engine_.runFrame();
    }

    Engine engine_;
};

// The offset is cut towards zero, so -37.8 gives -37 and not -38, then held within 100 units; the
// axis is the result divided by 100. Each direction is limited separately: (-60, 400) becomes
// (-60, 100), not a shorter pull along the same line.
TEST_F(MobileJoystickTest, PullIsCutToWholeUnitsAndHeldInRange) {
    struct Row {
        glm::vec2 finger;
        glm::vec2 knob;
        glm::vec2 axes;
    };
    const Row rows[] = {
        {{250.0f, 0.0f}, {100.0f, 0.0f}, {1.0f, 0.0f}},
        {{37.8f, 0.0f}, {37.0f, 0.0f}, {0.37f, 0.0f}},
        {{-37.8f, 0.0f}, {-37.0f, 0.0f}, {-0.37f, 0.0f}},
        {{-60.0f, 400.0f}, {-60.0f, 100.0f}, {-0.6f, 1.0f}},
    };
    for (const Row& row : rows) {
        finger(TouchPhase::Began, kRest);
        finger(TouchPhase::Moved, kRest + row.finger);
        EXPECT_EQ(knob(), row.knob) << row.finger.x << "," << row.finger.y;
        // A value such as 0.37 has no exact float form, so the axes are compared with a tolerance
        // while the whole-unit knob is compared exactly.
        EXPECT_NEAR(axes().x, row.axes.x, 1e-6f);
        EXPECT_NEAR(axes().y, row.axes.y, 1e-6f);
        finger(TouchPhase::Ended, kRest + row.finger);
        EXPECT_EQ(knob(), glm::vec2(0.0f));
        EXPECT_EQ(axes(), glm::vec2(0.0f));
    }
}

TEST_F(MobileJoystickTest, KeyboardPushesTheStickWhileNoFingerHoldsIt) {
    engine_.input().holdAxis("Vertical", 1.0f);
    engine_.runFrame();
    EXPECT_EQ(axes(), glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(knob(), glm::vec2(0.0f, 100.0f));

    finger(TouchPhase::Began, kRest);
    finger(TouchPhase::Moved, kRest + glm::vec2(50.0f, 0.0f));
    // The key is still held, yet Vertical reads 0: the finger replaces the keyboard and is not
    // added to it.
    EXPECT_EQ(axes(), glm::vec2(0.5f, 0.0f));  // the finger wins

    // The key is released before the finger lifts, or the stick would go back to following it and
    // the axes would not read zero.
    engine_.input().holdAxis("Vertical", 0.0f);
    finger(TouchPhase::Ended, kRest);
    EXPECT_EQ(axes(), glm::vec2(0.0f));
}

TEST_F(MobileJoystickTest, KeysDoNotReachAStickUnderAPanel) {
    // A panel opened over the screen, as the options or an introduction are.
    GameObject& cover =
        uikit::panel(engine_.activeScene(), *engine_.find("Canvas"), "Cover", uikit::Place::fill());
    engine_.input().holdAxis("Vertical", 1.0f);
    engine_.runFrame();
    EXPECT_EQ(axes(), glm::vec2(0.0f));
    EXPECT_EQ(knob(), glm::vec2(0.0f));
    // The key has been held all along, so hiding the cover is enough for the next frame to pick it
    // up.
    cover.setActive(false);
    engine_.runFrame();
    EXPECT_EQ(axes(), glm::vec2(0.0f, 1.0f));
    engine_.input().holdAxis("Vertical", 0.0f);
}

// Suspending silences the output but keeps the axes registered, so whatever reads them by name
// still finds them.
TEST_F(MobileJoystickTest, SuspendedStickReadsZeroWithItsAxesRegistered) {
    engine_.input().holdAxis("Horizontal", -1.0f);
    engine_.runFrame();
    stick().Suspend();
    EXPECT_EQ(axes(), glm::vec2(0.0f));  // at once, not from the next frame
    engine_.runFrame();
    finger(TouchPhase::Began, kRest);
    finger(TouchPhase::Moved, kRest + glm::vec2(0.0f, 80.0f));
    EXPECT_TRUE(engine_.input().axisExists("Horizontal"));
    EXPECT_EQ(axes(), glm::vec2(0.0f));

    stick().Resume();
    // The drag made during the suspension was followed all the same: 80 of 100 units show up at
    // once, without a frame in between.
    EXPECT_EQ(axes(), glm::vec2(0.0f, 0.8f));
    finger(TouchPhase::Ended, kRest);
    // With the finger gone, the key held since the start takes over again.
    EXPECT_EQ(axes(), glm::vec2(-1.0f, 0.0f));
}

// Unlike suspending, this removes both axes, and a drag does not even move the knob.
TEST_F(MobileJoystickTest, DisabledStickUnregistersItsAxesAndIgnoresTouches) {
    engine_.input().holdAxis("Horizontal", 1.0f);
    engine_.runFrame();
    stick().Disable();
    EXPECT_FALSE(stick().enabled());
    EXPECT_FALSE(engine_.input().axisExists("Horizontal"));
    EXPECT_FALSE(engine_.input().axisExists("Vertical"));
    finger(TouchPhase::Began, kRest);
    finger(TouchPhase::Moved, kRest + glm::vec2(90.0f, 0.0f));
    EXPECT_EQ(axes(), glm::vec2(0.0f));
    EXPECT_EQ(knob(), glm::vec2(0.0f));
    // Lifted before Enable, so the 1 read at the end can come only from the held key.
    finger(TouchPhase::Ended, kRest);

    stick().Enable();
    EXPECT_TRUE(stick().axesRegistered());
    engine_.runFrame();
    EXPECT_EQ(axes(), glm::vec2(1.0f, 0.0f));
}

TEST_F(MobileJoystickTest, SwitchingTheComponentOffAlsoRemovesItsAxes) {
    // The riddle panel and the win switch the stick off (after suspending it) without Disable.
    stick().setEnabled(false);
    EXPECT_FALSE(engine_.input().axisExists("Horizontal"));
    stick().setEnabled(true);
    EXPECT_TRUE(stick().axesRegistered());
}

// Registering a second axis under the same name puts it in place of the stick's own. Disable has
// to compare the object and not just the name, or it would take away another control's axis;
// Vertical is still the stick's and goes.
TEST_F(MobileJoystickTest, AnotherControlsAxisIsNotRemoved) {
    auto other = std::make_shared<VirtualAxis>("Horizontal");
    engine_.input().registerAxis(other);
    stick().Disable();
    EXPECT_EQ(engine_.input().virtualAxis("Horizontal"), other.get());
    EXPECT_FALSE(engine_.input().axisExists("Vertical"));
}

// Only the two images are switched off, and the element goes on receiving touches. A pull of -100
// both ways gives the full -1 on each axis.
TEST_F(MobileJoystickTest, HiddenPicturesLeaveTheStickWorking) {
    stick().setImageShown(false);
    EXPECT_FALSE(engine_.find("Canvas/MobileJoystick")->getComponent<Image>()->enabled());
    EXPECT_FALSE(engine_.find("Canvas/MobileJoystick/Knob")->getComponent<Image>()->enabled());
    finger(TouchPhase::Began, kRest);
    finger(TouchPhase::Moved, kRest + glm::vec2(-100.0f, -100.0f));
    EXPECT_EQ(axes(), glm::vec2(-1.0f, -1.0f));
    finger(TouchPhase::Ended, kRest);
    stick().setImageShown(true);
    EXPECT_TRUE(engine_.find("Canvas/MobileJoystick")->getComponent<Image>()->enabled());
}

// The stick is destroyed without Disable being called first, so its axes must go as part of its
// destruction.
TEST_F(MobileJoystickTest, DestroyedStickTakesItsAxesAway) {
    engine_.destroy(engine_.find("Canvas/MobileJoystick"));
    engine_.runFrame();
    EXPECT_FALSE(engine_.input().axisExists("Horizontal"));
    EXPECT_FALSE(engine_.input().axisExists("Vertical"));
}

}  // namespace
}  // namespace castelli
