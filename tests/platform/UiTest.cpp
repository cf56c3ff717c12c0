// Anchored rectangles and pointer hit tests on the reference canvas.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// Receives the clicks of the fixture's buttons. Each button passes its own name, so the list shows
// which ones fired and in what order.
class Clicks : public ComponentOf<Clicks> {
  public:
    std::vector<std::string> got;
    void Press(std::string who) { got.push_back(who); }
};
// Buttons are bound by text, so the operation has to be registered under the name that bind is
// given.
CASTELLI_REGISTER_COMPONENT(Clicks, [](auto& ops) { ops.add("Press", &Clicks::Press); });

// Opts in to pointer events through handlesPointer and logs them; a drag is logged with its
// horizontal movement cut to a whole number.
class Knob : public ComponentOf<Knob> {
  public:
    std::vector<std::string> got;
    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent&) override { got.push_back("down"); }
    void onDrag(const PointerEvent& e) override {
        got.push_back("drag " + std::to_string(int(e.delta.x)));
    }
    void onPointerUp(const PointerEvent&) override { got.push_back("up"); }
};

// On the 1920 by 1080 canvas the centred panel covers (560, 240) to (1360, 840). The first button
// spans x 860 to 1060 and the second 910 to 1110, both y 490 to 590. So x = 870 hits the first
// alone and x = 1000 hits both.
class UiHits : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& canvasObject = scene().createObject("Canvas");
        canvas = &canvasObject.addComponent<Canvas>();
        // Has to exist before the buttons are made, because makeButton binds them to it.
        clicks = &canvasObject.addComponent<Clicks>();
        panel = &makeElement("Panel", canvasObject, {0.5f, 0.5f}, {0, 0}, {800, 600});
        first = &makeButton("Risposta 1", *panel, {0, 0});
        second = &makeButton("Risposta 2", *panel, {50, 0});  // overlaps the first, drawn above
    }
    // The anchor is a fraction of the parent and also picks the point of the element that is
    // placed there. With anchor (1, 1) and position (-10, -10), the element's top right corner
    // sits 10 units inside the parent's.
    GameObject& makeElement(std::string name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size) {
        GameObject& o = scene().createObject(std::move(name), &parent);
        o.addComponent<RectTransform>().place(anchor, pos, size);
        return o;
    }
    GameObject& makeButton(std::string name, GameObject& parent, glm::vec2 pos) {
        GameObject& o = makeElement(name, parent, {0.5f, 0.5f}, pos, {200, 100});
        o.addComponent<Image>();
        o.addComponent<Button>().bind(*clicks->gameObject().ref().get(), "Clicks", "Press", name);
        return o;
    }
    Button* at(float x, float y) { return e().ui().buttonAt({x, y}); }

    Canvas* canvas = nullptr;
    Clicks* clicks = nullptr;
    GameObject* panel = nullptr;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
};

TEST_F(UiHits, RectanglesComeThroughAnchorsAndParents) {
    const Rect r = first->getComponent<RectTransform>()->worldRect();
    // The centre is (960, 540), and half of 200 by 100 is taken off: 960 - 100 = 860 and 540 - 50
    // = 490.
    EXPECT_EQ(r.min, glm::vec2(860, 490));
    EXPECT_EQ(r.max, glm::vec2(1060, 590));
    GameObject& corner = makeElement("Corner", *panel, {1, 1}, {-10, -10}, {40, 20});
    EXPECT_EQ(uiRect(corner).max,
              glm::vec2(1350, 830));  // panel's top right, inset by the position
    GameObject& fill = scene().createObject("Fill", panel);
    // The element fills its parent less 5 units on each side, so the panel's corner (560, 240)
    // gives (565, 245).
    fill.addComponent<RectTransform>().stretch(5);
    EXPECT_EQ(uiRect(fill).min, glm::vec2(565, 245));
}

TEST_F(UiHits, TopmostPressableButtonWins) {
    EXPECT_EQ(at(870, 540), first->getComponent<Button>());
    EXPECT_EQ(at(1000, 540), second->getComponent<Button>()) << "a later sibling is on top";
    EXPECT_EQ(at(100, 100), nullptr);

    second->getComponent<Button>()->interactable = false;
    EXPECT_EQ(at(1000, 540), nullptr) << "a non-interactable button still takes the press";
    second->setActive(false);
    EXPECT_EQ(at(1000, 540), first->getComponent<Button>());

    // Created last, so it lies above both buttons. It has an image but no button, and still blocks
    // until its alpha is 0.
    GameObject& cover = makeElement("Cover", *panel, {0.5f, 0.5f}, {0, 0}, {800, 600});
    cover.addComponent<Image>().color = Color{0, 0, 0, 200};
    EXPECT_EQ(at(870, 540), nullptr) << "an opaque panel above blocks";
    cover.getComponent<Image>()->color.a = 0;
    EXPECT_EQ(at(870, 540), first->getComponent<Button>());

    GameObject& popupObject = scene().createObject("Popup");
    auto& popup = popupObject.addComponent<Canvas>();
    // The popup was created after the main canvas, so this shows that the sort order counts before
    // the order of creation.
    popup.sortOrder = -1;
    makeElement("Blocker", popupObject, {0.5f, 0.5f}, {0, 0}, {1920, 1080}).addComponent<Image>();
    EXPECT_EQ(at(870, 540), first->getComponent<Button>()) << "a lower sort order is below";
    popup.sortOrder = 1;
    EXPECT_EQ(at(870, 540), nullptr);
    popup.setEnabled(false);
    EXPECT_EQ(at(870, 540), first->getComponent<Button>()) << "a canvas switched off takes nothing";
}

TEST_F(UiHits, TapClicksAtStepOneAndPressButtonChecks) {
    // A tap takes two frames: the button goes down in the first and the click is delivered on
    // release in the second.
    e().input().queueTap({870, 540});
    frames(1);
    EXPECT_TRUE(first->getComponent<Button>()->pressed());
    EXPECT_EQ(first->getComponent<Button>()->look(), ButtonLook::Pressed);
    frames(1);
    EXPECT_EQ(clicks->got, (std::vector<std::string>{"Risposta 1"}));

    // The click arrives within the call; no frame is run between here and the final check of the
    // list.
    EXPECT_TRUE(pressButton(*second));
    canvas->setEnabled(false);
    EXPECT_EQ(whyNotPressable(*second), "its canvas is off");
    EXPECT_FALSE(pressButton(*second));
    canvas->setEnabled(true);
    second->getComponent<Button>()->interactable = false;
    EXPECT_EQ(whyNotPressable(*second), "it is not interactable");
    EXPECT_EQ(second->getComponent<Button>()->look(), ButtonLook::Disabled);
    // The button is still not interactable at this point, so the answer shows that being inactive
    // is checked first.
    panel->setActive(false);
    EXPECT_EQ(whyNotPressable(*second), "it is not active");
    EXPECT_EQ(clicks->got, (std::vector<std::string>{"Risposta 1", "Risposta 2"}));
}

TEST_F(UiHits, ReleasingAwayFromTheButtonIsNoClick) {
    // The second argument of queue delays an event by that many frames, so down, move and release
    // fall in three successive frames.
    e().input().queue(TouchEvent{0, TouchPhase::Began, {870, 540}});
    e().input().queue(TouchEvent{0, TouchPhase::Moved, {100, 100}}, 1);
    e().input().queue(TouchEvent{0, TouchPhase::Ended, {100, 100}}, 2);
    frames(3);
    EXPECT_TRUE(clicks->got.empty());
    EXPECT_FALSE(first->getComponent<Button>()->pressed());
}

TEST_F(UiHits, PointerElementsFollowEachFingerOnItsOwn) {
    // Anchored at the canvas corner, the stick covers (100, 100) to (200, 200), clear of the panel
    // and its buttons.
    GameObject& stick =
        makeElement("MobileJoystick", canvas->gameObject(), {0, 0}, {100, 100}, {100, 100});
    stick.addComponent<Image>();
    auto& knob = stick.addComponent<Knob>();
    Input& in = e().input();
    in.queue(TouchEvent{1, TouchPhase::Began, {150, 150}});
    in.queue(TouchEvent{2, TouchPhase::Began, {870, 540}});  // a second finger on a button
    // The move from x = 150 to 180 gives the "drag 30" below. The release at the same spot adds no
    // further drag.
    in.queue(TouchEvent{1, TouchPhase::Moved, {180, 150}}, 1);
    in.queue(TouchEvent{1, TouchPhase::Ended, {180, 150}}, 2);
    in.queue(TouchEvent{2, TouchPhase::Ended, {870, 540}}, 2);
    frames(3);
    EXPECT_EQ(knob.got, (std::vector<std::string>{"down", "drag 30", "up"}));
    EXPECT_EQ(clicks->got, (std::vector<std::string>{"Risposta 1"}));
}

TEST_F(EngineTest, LetterboxMapsTheScreenOntoTheReferenceCanvas) {
    // The width sets the scale: 1280 / 1920 is two thirds, so the canvas is 1080 * 2 / 3 = 720
    // pixels high. The remaining 304 pixels are split into two bars of 152.
    e().setScreenSize({1280, 1024});  // 4:3-ish: bars above and below
    const glm::vec2 c = e().ui().screenToCanvas({640, 512});
    EXPECT_FLOAT_EQ(c.x, 960);
    EXPECT_FLOAT_EQ(c.y, 540);
    const glm::vec2 s = e().ui().canvasToScreen({0, 0});
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, 152);
}

}  // namespace
}  // namespace castelli

namespace castelli {
namespace {

class Tappable : public ComponentOf<Tappable> {
  public:
    int taps = 0;
    void onTapped() override { ++taps; }
};

TEST_F(UiHits, TapsReachObjectsThroughThePickerUnlessTheUiTakesThem) {
    GameObject& pad = scene().createObject("A(Clone)");
    auto& tappable = pad.addComponent<Tappable>();
    // The picker returns the pad for any position, so only the button can keep the second tap from
    // reaching it.
    e().setTapPicker([&](Engine&, glm::vec2) { return &pad; });
    e().input().queueTap({100, 100});     // nothing of the UI there
    e().input().queueTap({870, 540}, 1);  // a second finger on a button
    frames(2);
    EXPECT_EQ(tappable.taps, 1);
    EXPECT_EQ(clicks->got, (std::vector<std::string>{"Risposta 1"}));
}

}  // namespace
}  // namespace castelli
