// The rotation stick: a finger pulls the knob within its range and the look axes follow; the
// knob springs back on release; the stick owns its axes only while enabled; on desktop the pad's
// right stick, a mouse drag on the open view and the keys Q/E and R/F push it.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/Ui.h"
#include "player/Rotazione.h"

namespace castelli {
namespace {

// The stick's element is 300 x 300 in the bottom-right corner; its knob rests at its centre.
constexpr glm::vec2 kRest{1700.0f, 250.0f};

class RotazioneTest : public EngineTest {
  protected:
    void load(AxisOption axes = AxisOption::Both) {
        e().scenes().add("Stick", 0, [axes](Scene& scene) {
            GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            GameObject& stick = scene.createObject("MobileJoystick_rotation", &canvas);
            stick.addComponent<RectTransform>().place({0, 0}, kRest - glm::vec2(150.0f),
                                                      {300, 300});
            stick.addComponent<Image>();
            GameObject& knob = scene.createObject("Knob", &stick);
            knob.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {130, 130});
            knob.addComponent<Image>();
            GameObject& panel = scene.createObject("Panel", &canvas);
            panel.addComponent<RectTransform>().place({0, 1}, {0, 0}, {400, 300});
            panel.addComponent<Image>();
            Rotazione& look = stick.addComponent<Rotazione>();
            look.axesToUse = axes;
            look.horizontalAxisName = "HorizontalLook";
            look.verticalAxisName = "VerticalLook";
        });
        ASSERT_TRUE(e().loadSceneNow("Stick"));
        frames(1);
        stick_ = e().find("Canvas/MobileJoystick_rotation")->getComponent<Rotazione>();
        ASSERT_EQ(stick_->m_StartPos, glm::vec3(kRest, 0.0f));
    }

    /// A finger down on the knob, moved to `to`, held there (lifted by lift()).
    void pull(glm::vec2 to) {
        Input& in = e().input();
        in.queue(TouchEvent{1, TouchPhase::Began, kRest});
        in.queue(TouchEvent{1, TouchPhase::Moved, to}, 1);
        frames(3);
    }
    void lift(glm::vec2 at) {
        e().input().queue(TouchEvent{1, TouchPhase::Ended, at});
        frames(1);
    }
    glm::vec2 knob() {
        return e()
            .find("Canvas/MobileJoystick_rotation/Knob")
            ->getComponent<RectTransform>()
            ->anchoredPosition;
    }
    float axis(const char* name) { return e().input().axis(name); }

    Rotazione* stick_ = nullptr;
};

TEST_F(RotazioneTest, APullMovesTheKnobByWholeUnitsWithinItsRange) {
    struct Case {
        glm::vec2 offset;  // finger from the rest position
        glm::vec2 knob;    // knob offset
        glm::vec2 axes;
    };
    const Case cases[] = {
        {{250.0f, 0.0f}, {100.0f, 0.0f}, {1.0f, 0.0f}},
        {{37.8f, 0.0f}, {37.0f, 0.0f}, {0.37f, 0.0f}},
        {{-37.8f, 0.0f}, {-37.0f, 0.0f}, {-0.37f, 0.0f}},
        {{-20.0f, 512.0f}, {-20.0f, 100.0f}, {-0.2f, 1.0f}},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pull " << c.offset.x << ", " << c.offset.y);
        pull(kRest + c.offset);
        EXPECT_EQ(knob(), c.knob);
        EXPECT_FLOAT_EQ(axis("HorizontalLook"), c.axes.x);
        EXPECT_FLOAT_EQ(axis("VerticalLook"), c.axes.y);
        // Released anywhere: back to rest and both axes 0 at once.
        lift(kRest + c.offset * 3.0f);
        EXPECT_EQ(knob(), glm::vec2(0.0f));
        EXPECT_EQ(axis("HorizontalLook"), 0.0f);
        EXPECT_EQ(axis("VerticalLook"), 0.0f);
    }
}

TEST_F(RotazioneTest, OnlyHorizontalKeepsTheKnobAtItsRestHeightAndRegistersNoVerticalAxis) {
    load(AxisOption::OnlyHorizontal);
    EXPECT_TRUE(e().input().axisExists("HorizontalLook"));
    EXPECT_FALSE(e().input().axisExists("VerticalLook"));
    pull(kRest + glm::vec2(30.0f, 80.0f));
    EXPECT_EQ(knob(), glm::vec2(30.0f, 0.0f));
    EXPECT_FLOAT_EQ(axis("HorizontalLook"), 0.3f);
}

TEST_F(RotazioneTest, TheStickOwnsItsAxesWhileEnabled) {
    load();
    stick_->setEnabled(false);
    EXPECT_FALSE(e().input().axisExists("HorizontalLook"));
    EXPECT_FALSE(e().input().axisExists("VerticalLook"));

    // Another control takes the name meanwhile; enabling the stick takes it back.
    auto other = std::make_shared<VirtualAxis>("HorizontalLook");
    other->update(0.5f);
    e().input().registerAxis(other);
    stick_->setEnabled(true);
    EXPECT_EQ(e().input().virtualAxis("HorizontalLook"), stick_->m_HorizontalVirtualAxis.get());
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);
}

TEST_F(RotazioneTest, OnDesktopThePadsRightStickAndAMouseDragPushIt) {
    load();
    Input& in = e().input();
    in.queue(GamepadAxisEvent{GamepadAxis::RightX, -0.5f});
    frames(2);
    EXPECT_FLOAT_EQ(axis("HorizontalLook"), -0.5f);
    EXPECT_EQ(knob(), glm::vec2(-50.0f, 0.0f)) << "the knob shows the push";
    in.queue(GamepadAxisEvent{GamepadAxis::RightX, 0.0f});
    frames(2);
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);

    // The mouse pressed on the open view and dragged 40 right, 150 down of where it went down.
    in.queue(PointerButtonEvent{0, true, {600.0f, 600.0f}});
    in.queue(PointerMoveEvent{{640.0f, 450.0f}}, 1);
    frames(3);
    EXPECT_FLOAT_EQ(axis("HorizontalLook"), 0.4f);
    EXPECT_FLOAT_EQ(axis("VerticalLook"), -1.0f);
    in.queue(PointerButtonEvent{0, false, {640.0f, 450.0f}});
    frames(2);
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);

    // Q and E turn, R and F look up and down; both of a pair held cancel out.
    in.queue(KeyEvent{Key::E, true});
    in.queue(KeyEvent{Key::F, true});
    frames(2);
    EXPECT_FLOAT_EQ(axis("HorizontalLook"), 1.0f);
    EXPECT_FLOAT_EQ(axis("VerticalLook"), -1.0f);
    in.queue(KeyEvent{Key::Q, true});
    in.queue(KeyEvent{Key::E, false});
    in.queue(KeyEvent{Key::R, true});
    frames(2);
    EXPECT_FLOAT_EQ(axis("HorizontalLook"), -1.0f);
    EXPECT_EQ(axis("VerticalLook"), 0.0f);
    in.queue(KeyEvent{Key::Q, false});
    in.queue(KeyEvent{Key::R, false});
    in.queue(KeyEvent{Key::F, false});
    frames(2);
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);

    // Under a panel that covers the stick, the pad and the keys do not reach it; a panel that
    // moves over it or away takes effect within a tenth of a second.
    GameObject* panel = e().find("Canvas/Panel");
    RectTransform& rect = *panel->getComponent<RectTransform>();
    const RectTransform before = rect;
    rect.stretch();
    in.queue(GamepadAxisEvent{GamepadAxis::RightX, 1.0f});
    frames(7);
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);
    rect = before;
    frames(7);
    EXPECT_FLOAT_EQ(axis("HorizontalLook"), 1.0f);
    in.queue(GamepadAxisEvent{GamepadAxis::RightX, 0.0f});
    frames(2);

    // A press on a panel is not a look; a switched-off stick feeds nothing.
    in.queue(PointerButtonEvent{0, true, {100.0f, 1000.0f}});
    in.queue(PointerMoveEvent{{400.0f, 1000.0f}}, 1);
    frames(3);
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);
    in.queue(PointerButtonEvent{0, false, {400.0f, 1000.0f}});
    stick_->setEnabled(false);
    in.queue(GamepadAxisEvent{GamepadAxis::RightX, 1.0f});
    frames(2);
    EXPECT_EQ(axis("HorizontalLook"), 0.0f);
}

}  // namespace
}  // namespace castelli
