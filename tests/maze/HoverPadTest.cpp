// The pick-up trigger on the player's body: a letter pad walked into in the dungeon, and the
// keys of a rooms scene (a stand-in with the objects the trigger works on).
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "maze/HoverPad.h"
#include "navigation/MobileJoystick.h"
#include "platform/Animator.h"
#include "platform/script/ScriptHooks.h"
#include "save/Level1Fixture.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using testing::Level1Test;
using uikit::Place;

class DungeonPadTest : public Level1Test {};

TEST_F(DungeonPadTest, APadWalkedIntoStopsThePlayerAndAsksItsQuestion) {
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    e().runFor(0.5f);  // the pads are placed
    GameObject& pad = at("L(Clone)");
    // Checked before the touch, so that finding the animator off afterwards can only be the
    // trigger's doing.
    ASSERT_TRUE(pad.getComponent<Animator>()->enabled());
    ASSERT_EQ(touchHandler()("L(Clone)"), "");
    e().runFor(0.05f);

    EXPECT_TRUE(at("Canvas/MobileJoystick").getComponent<MobileJoystick>()->suspended());
    EXPECT_FALSE(pad.getComponent<Animator>()->enabled());
    EXPECT_TRUE(at("Canvas/Panel").activeSelf());
    const appoggio* quiz = at("Canvas").getComponent<appoggio>();
    ASSERT_TRUE(quiz->parser);
    // The question keeps the very pad that was touched, compared by address and not by name.
    EXPECT_EQ(quiz->parser->Obj_tmp.get(), &pad);
    EXPECT_FALSE(at("Canvas/Panel/Text").getComponent<Text>()->text.empty());
}

/// A rooms scene with what the trigger needs: the stick, the message and page panel, the
/// final question's panel, three wrong keys, the right key and a stray pad.
void buildKeyRoom(Scene& scene) {
    GameObject& canvas = uikit::canvas(scene, "Canvas");
    uikit::movementStick(scene, canvas);
    GameObject& panel = uikit::panel(scene, canvas, "Panel", Place::fill());
    uikit::twinLabels(scene, panel, "Un momento...", "One moment...", Place::fill(),
                      uikit::bodyStyle(), uikit::TwinShow::Neither);
    // The buttons start hidden and not interactable, so the key test can tell that the trigger
    // switched them on.
    for (const char* name : {"Back", "Forward", "Button (2)"}) {
        GameObject& button = uikit::button(scene, panel, name, name, Place::fill());
        button.getComponent<Button>()->interactable = false;
        button.setActive(false);
    }
    // Makes six sets, Panel0IT to Panel2EN. Both the set and its page start hidden, so a visible
    // page means that the trigger activated the two of them.
    for (int n = 0; n < 3; ++n) {
        for (const char* code : {"IT", "EN"}) {
            GameObject& set =
                uikit::element(scene, panel, "Panel" + std::to_string(n) + code, Place::fill());
            uikit::label(scene, set, "Testo0", "page", Place::fill()).setActive(false);
            set.setActive(false);
        }
    }
    panel.setActive(false);
    uikit::panel(scene, canvas, "Enigma", Place::fill()).setActive(false);
    // Two wrong keys share one name. A lookup by name reaches the second once the first has been
    // destroyed.
    for (const char* key : {"Chiave(Clone)", "Chiave(Clone)", "Chiave_Santangelo(Clone)", "vera"})
        scene.createObject(key);
    GameObject& pad = scene.createObject("Q(Clone)");
    pad.setTag("Lettera");
    pad.addComponent<Animator>().addState("Su");
    scene.createObject("FPSController").addComponent<HoverPad>();
}

class KeyRoomTest : public Level1Test {
  protected:
    void SetUp() override {
        e().scenes().add("Stanze di prova", 100, buildKeyRoom);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the scene.
        ASSERT_TRUE(e().loadSceneNow("Stanze di prova"));
        e().runFrame();
    }
    HoverPad& trigger() { return *at("FPSController").getComponent<HoverPad>(); }
    MobileJoystick& stick() { return *at("Canvas/MobileJoystick").getComponent<MobileJoystick>(); }
    /// The page set shown now, -1 if none.
    int shownSet() {
        // Goes through all three Italian sets instead of stopping at the first active one, so that
        // two sets open together are reported.
        int shown = -1;
        for (int n = 0; n < 3; ++n) {
            GameObject& set = at("Canvas/Panel/Panel" + std::to_string(n) + "IT");
            if (!set.activeSelf()) continue;
            EXPECT_EQ(shown, -1) << "two page sets at once";
            EXPECT_TRUE(set.child("Testo0")->activeSelf());
            shown = n;
        }
        return shown;
    }
    // Hides the page sets between keys; otherwise shownSet would count the previous key's set
    // along with the new one.
    void closePages() {
        for (int n = 0; n < 3; ++n)
            at("Canvas/Panel/Panel" + std::to_string(n) + "IT").setActive(false);
    }
};

// Touches the three wrong keys in turn. Each must show the waiting message, vanish after two
// seconds and leave one page set open that no earlier key has shown.
TEST_F(KeyRoomTest, EachWrongKeyShowsAnotherPageSetAfterTwoSeconds) {
    std::set<int> seen;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        GameObject* key = e().findByName(k < 2 ? "Chiave(Clone)" : "Chiave_Santangelo(Clone)");
        ASSERT_NE(key, nullptr);
        // The key is destroyed during the test, so its fate is read through a reference taken
        // beforehand and not through the pointer.
        const ObjectRef ref = key->ref();
        trigger().onTriggerEnter(*key);
        EXPECT_TRUE(at("Canvas/Panel").activeSelf());
        EXPECT_TRUE(at("Canvas/Panel/TextIT").activeSelf());
        EXPECT_FALSE(at("Canvas/Panel/TextEN").activeSelf());
        EXPECT_TRUE(stick().suspended());
        EXPECT_FALSE(stick().enabled());

        // The two waits bracket the delay: at 1.95 s the key still exists and no page is open, at
        // 2.05 s the key is gone and a page is shown.
        e().runFor(1.95f);
        EXPECT_TRUE(ref.alive());
        EXPECT_EQ(shownSet(), -1);
        e().runFor(0.1f);
        EXPECT_FALSE(ref.alive());
        EXPECT_FALSE(at("Canvas/Panel/TextIT").activeSelf());
        for (const char* name : {"Back", "Forward", "Button (2)"})
            EXPECT_TRUE(at(std::string("Canvas/Panel/") + name).activeSelf()) << name;
        EXPECT_TRUE(at("Canvas/Panel/Forward").getComponent<Button>()->interactable);
        const int n = shownSet();
        EXPECT_TRUE(seen.insert(n).second) << "page set " << n << " twice";
        // The array loses one entry per key: 2 are left after the first, 1 after the second and 0
        // after the third.
        EXPECT_EQ(trigger().array.size(), static_cast<std::size_t>(2 - k));
        closePages();
        // The trigger both disables and suspends the stick, so both are undone here. Otherwise the
        // next key's checks would pass on what this one left behind.
        stick().setEnabled(true);
        stick().Resume();
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

// No time runs between the touch and the checks, so the question has to open within the call
// itself. Unlike a wrong key, this one leaves the message panel closed and the stick enabled.
TEST_F(KeyRoomTest, TheRightKeyOpensTheFinalQuestionAtOnce) {
    trigger().onTriggerEnter(at("vera"));
    EXPECT_TRUE(at("Canvas/Enigma").activeSelf());
    EXPECT_FALSE(at("Canvas/Panel").activeSelf());
    EXPECT_TRUE(stick().enabled());
}

// In the dungeon a pad also opens the question panel. In this scene the touch suspends the stick
// and stops the pad's animator, while both panels stay closed.
TEST_F(KeyRoomTest, APadOutsideTheDungeonOnlyStopsAndFreezes) {
    GameObject& pad = at("Q(Clone)");
    trigger().onTriggerEnter(pad);
    EXPECT_TRUE(stick().suspended());
    EXPECT_FALSE(pad.getComponent<Animator>()->enabled());
    EXPECT_FALSE(at("Canvas/Panel").activeSelf());
    EXPECT_FALSE(at("Canvas/Enigma").activeSelf());
}

}  // namespace
}  // namespace castelli
