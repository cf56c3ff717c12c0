// The three page viewers: the in-depth scene's (ForwardBack, with the castle choice Scelta), the
// rooms' in-depth panel (ForwardBisaccia, opened by Approfondimenti_livelli) and the wrong keys'
// page sets (BackForward).
#include <gtest/gtest.h>

#include <string>

#include "../platform/EngineFixture.h"
#include "navigation/MobileJoystick.h"
#include "pages/Approfondimenti_livelli.h"
#include "pages/BackForward.h"
#include "pages/ForwardBack.h"
#include "pages/ForwardBisaccia.h"
#include "pages/Scelta.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

/// The game's own scenes on a headless engine, in Italian.
class ViewerTest : public ::testing::Test {
  protected:
    ViewerTest() : engine_(config()) { engine_.prefs().setString("Lingua", "IT"); }
    // The page counters are static and outlive the scene, so a test that stops halfway would leave
    // the next one starting on a later page.
    ~ViewerTest() override {
        ForwardBack::contatore = 0;
        ForwardBisaccia::contatore = 0;
        BackForward::contatore = 0;
    }
    static EngineConfig config() {
        EngineConfig c;
        c.persistentPrefs = false;
        return c;
    }
    // Throws for an unknown path, which ends the test with the path in its message. Callers can
    // therefore use the reference without a check.
    GameObject& at(std::string_view path) {
        GameObject* object = engine_.find(path);
        if (!object) throw std::runtime_error("no object at " + std::string(path));
        return *object;
    }
    // A misspelt path throws instead of counting as hidden, so a negative check here also proves
    // that the object exists.
    bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
    // Reads the button's own flag and says nothing about visibility, so it also works for buttons
    // in a closed panel.
    bool pressable(std::string_view path) { return at(path).getComponent<Button>()->interactable; }
    // The viewers and the components that open them sit on the scene's "Canvas"; a component
    // missing there would leave nothing to return.
    template <class T>
    T& canvasComponent() {
        return *at("Canvas").getComponent<T>();
    }

    Engine engine_;
};

TEST_F(ViewerTest, TheInDepthSceneChoosesPagesAndCloses) {
    ASSERT_TRUE(engine_.loadSceneNow("Approfondimenti"));
    engine_.runFrame();
    auto& choice = canvasComponent<Scelta>();
    auto& viewer = canvasComponent<ForwardBack>();

    choice.Castello("Morra");  // not a pages key: nothing
    EXPECT_FALSE(shown("Canvas/Panel/morra"));
    choice.Castello("morra");
    EXPECT_TRUE(shown("Canvas/Panel/morra/Testo0/TextIT"));
    EXPECT_FALSE(shown("Canvas/Panel/morra/Testo0/TextEN"));
    // While a set is open the buttons of the other castles are locked, so two sets cannot be open
    // together. Button (2), which belongs to "morra", stays usable.
    for (const char* other : {"Button", "Button (1)", "Button (3)", "Button (4)"})
        EXPECT_FALSE(pressable(std::string("Canvas/Panel/") + other)) << other;
    EXPECT_TRUE(pressable("Canvas/Panel/Button (2)"));

    // Back and Forward are brought up to date in a frame and not by the call that changes the
    // page, so a frame has to run before their state is checked.
    engine_.runFrame();
    EXPECT_FALSE(pressable("Canvas/Panel/morra/GameObject/Back"));
    EXPECT_TRUE(pressable("Canvas/Panel/morra/GameObject/Forward"));

    // Paging switches the page and its label in the stored language.
    viewer.Forward();
    EXPECT_EQ(ForwardBack::contatore, 1);
    EXPECT_FALSE(shown("Canvas/Panel/morra/Testo0"));
    // The label's own switch must be off too. shown() would be false just because its page is
    // hidden, and a label left on would reappear with the page.
    EXPECT_FALSE(at("Canvas/Panel/morra/Testo0/TextIT").activeSelf());
    EXPECT_TRUE(shown("Canvas/Panel/morra/Testo1/TextIT"));
    engine_.runFrame();
    EXPECT_TRUE(pressable("Canvas/Panel/morra/GameObject/Back"));
    EXPECT_TRUE(pressable("Canvas/Panel/morra/GameObject/Forward"));

    // Forward at the last page changes nothing.
    const int last = static_cast<int>(at("Canvas/Panel/morra").childCount()) - 2;
    // One child of the set holds the buttons and pages count from 0, hence the 2 taken off: a set
    // with 8 children has 7 pages and its last is 6. The loop starts at 1 because one step has
    // been made already.
    for (int n = 1; n < last; ++n) viewer.Forward();
    EXPECT_EQ(ForwardBack::contatore, last);
    engine_.runFrame();
    EXPECT_FALSE(pressable("Canvas/Panel/morra/GameObject/Forward"));
    EXPECT_TRUE(pressable("Canvas/Panel/morra/GameObject/Back"));
    // Called directly, past the locked button, to show that the method has its own limit.
    viewer.Forward();
    EXPECT_EQ(ForwardBack::contatore, last);
    EXPECT_TRUE(shown("Canvas/Panel/morra/Testo" + std::to_string(last) + "/TextIT"));
    viewer.Backward();
    EXPECT_TRUE(shown("Canvas/Panel/morra/Testo" + std::to_string(last - 1) + "/TextIT"));

    // Closing resets: every castle can be chosen, every set is back on its first page.
    viewer.Close();
    EXPECT_EQ(ForwardBack::contatore, 0);
    EXPECT_FALSE(shown("Canvas/Panel/morra"));
    for (const char* b : {"Button", "Button (1)", "Button (2)", "Button (3)", "Button (4)"})
        EXPECT_TRUE(pressable(std::string("Canvas/Panel/") + b)) << b;
    // The sets are hidden after closing, so the first page's own switch is checked. It decides
    // what appears when a set is opened next.
    for (const char* set : {"bisaccia", "monteverde", "morra", "santangelo", "torella"})
        EXPECT_TRUE(at(std::string("Canvas/Panel/") + set + "/Testo0").activeSelf()) << set;
    // The language is read when a castle is chosen, so a change takes effect without loading the
    // scene again.
    engine_.prefs().setString("Lingua", "EN");
    choice.Castello("torella");
    EXPECT_TRUE(shown("Canvas/Panel/torella/Testo0/TextEN"));
    EXPECT_FALSE(shown("Canvas/Panel/torella/Testo1"));
}

/// A scene with one single-page set for each viewer.
void buildSinglePages(Scene& scene) {
    // The three viewers expect different layouts: the in-depth set carries its buttons inside
    // itself, under "GameObject", while the key sets and the rooms' panel share buttons that stand
    // beside the sets. All object names here are looked up by the viewers or the tests and must
    // match the game's scenes.
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<ForwardBack>();
    canvas.addComponent<ForwardBisaccia>();
    canvas.addComponent<BackForward>();
    const auto button = [&scene](GameObject& parent, const char* name) {
        scene.createObject(name, &parent).addComponent<Button>();
    };
    GameObject& panel = scene.createObject("Panel", &canvas);
    GameObject& inDepth = scene.createObject("bisaccia", &panel);
    GameObject& page = scene.createObject("Testo0", &inDepth);
    scene.createObject("TextIT", &page);
    scene.createObject("TextEN", &page).setActive(false);
    GameObject& controls = scene.createObject("GameObject", &inDepth);
    button(controls, "Back");
    button(controls, "Forward");
    GameObject& keySet = scene.createObject("Panel0IT", &panel);
    scene.createObject("Testo0", &keySet);
    // The heading is a child of the key set but not a page, so this set still has a single page.
    scene.createObject("Intestazione", &keySet);
    for (const char* name : {"Back", "Forward", "Button (2)"}) button(panel, name);
    GameObject& rooms = scene.createObject("PanelApprofondimenti", &canvas);
    scene.createObject("Testo0", &scene.createObject("bisacciaIT", &rooms));
    for (const char* name : {"Back", "Forward", "OK"}) button(rooms, name);
}

TEST_F(ViewerTest, ASinglePageSetCannotGoBackAndForwardChangesNothing) {
    // The scene has to bear a castle's name, because the rooms' viewer does not page elsewhere;
    // under "Prova" in a later test its Forward does nothing.
    engine_.scenes().add("bisaccia", 0, buildSinglePages);
    ASSERT_TRUE(engine_.loadSceneNow("bisaccia"));
    engine_.runFrame();
    struct Case {
        const char* set;
        const char* back;
        const char* forward;
        std::function<void()> press;
        // A reference to the static counter, so the check after the press sees the new value and
        // not the one from when the table was built.
        const int& counter;
    };
    const Case cases[] = {
        {"Canvas/Panel/bisaccia", "Canvas/Panel/bisaccia/GameObject/Back",
         "Canvas/Panel/bisaccia/GameObject/Forward",
         [&] { canvasComponent<ForwardBack>().Forward(); }, ForwardBack::contatore},
        {"Canvas/PanelApprofondimenti/bisacciaIT", "Canvas/PanelApprofondimenti/Back",
         "Canvas/PanelApprofondimenti/Forward",
         [&] { canvasComponent<ForwardBisaccia>().Forward(); }, ForwardBisaccia::contatore},
        {"Canvas/Panel/Panel0IT", "Canvas/Panel/Back", "Canvas/Panel/Forward",
         [&] { canvasComponent<BackForward>().Forward(); }, BackForward::contatore},
    };
    for (const Case& c : cases) {
        engine_.runFrame();
        EXPECT_FALSE(pressable(c.back)) << c.set;
        // With one page the first is also the last. Back is locked, Forward stays pressable, and
        // pressing it must leave the counter at 0 and Testo0 on show.
        EXPECT_TRUE(pressable(c.forward)) << c.set;
        c.press();
        EXPECT_EQ(c.counter, 0) << c.set;
        EXPECT_TRUE(shown(std::string(c.set) + "/Testo0")) << c.set;
    }
}

TEST_F(ViewerTest, TheRoomsInDepthPanelOpensPagesAndCloses) {
    // Set before the scene loads, replacing the Italian default of the fixture.
    engine_.prefs().setString("Lingua", "EN");
    ASSERT_TRUE(engine_.loadSceneNow("monteverde"));
    engine_.runFrame();
    EXPECT_FALSE(shown("Canvas/PanelApprofondimenti"));
    canvasComponent<Approfondimenti_livelli>().approfo();
    EXPECT_TRUE(shown("Canvas/PanelApprofondimenti/monteverdeEN/Testo0"));
    // Both languages have a set of their own in this panel, so the other one must be off and not
    // merely covered.
    EXPECT_FALSE(at("Canvas/PanelApprofondimenti/monteverdeIT").activeSelf());
    for (const char* b : {"Back", "Forward", "OK"})
        EXPECT_TRUE(shown(std::string("Canvas/PanelApprofondimenti/") + b)) << b;
    engine_.runFrame();
    EXPECT_FALSE(pressable("Canvas/PanelApprofondimenti/Back"));

    auto& viewer = canvasComponent<ForwardBisaccia>();
    // Two steps lead from Testo0 to Testo2, and the page passed on the way must not stay open.
    viewer.Forward();
    viewer.Forward();
    EXPECT_TRUE(shown("Canvas/PanelApprofondimenti/monteverdeEN/Testo2"));
    EXPECT_FALSE(shown("Canvas/PanelApprofondimenti/monteverdeEN/Testo1"));
    viewer.Back();
    EXPECT_TRUE(shown("Canvas/PanelApprofondimenti/monteverdeEN/Testo1"));

    viewer.Close();
    EXPECT_EQ(ForwardBisaccia::contatore, 0);
    EXPECT_FALSE(shown("Canvas/PanelApprofondimenti"));
    // The buttons are switched off one by one and not just hidden with the panel, so whoever opens
    // the panel has to switch them on again, as approfo() does.
    for (const char* b : {"Back", "Forward", "OK"})
        EXPECT_FALSE(at(std::string("Canvas/PanelApprofondimenti/") + b).activeSelf()) << b;
    // No frame has run since Close(), so it is the call itself that locks Back.
    EXPECT_FALSE(pressable("Canvas/PanelApprofondimenti/Back"));
    // Opened again, the set starts on its first page.
    canvasComponent<Approfondimenti_livelli>().approfo();
    EXPECT_TRUE(shown("Canvas/PanelApprofondimenti/monteverdeEN/Testo0"));
    EXPECT_FALSE(at("Canvas/PanelApprofondimenti/monteverdeEN/Testo1").activeSelf());
}

TEST_F(ViewerTest, OutsideACastlesRoomsThePanelOpensEmptyAndDoesNotPage) {
    engine_.scenes().add("Prova", 0, [](Scene& scene) {
        buildSinglePages(scene);
        // The builder creates "Canvas" before any other object, so it is the first root. The
        // component is added here because buildSinglePages leaves it out.
        scene.rootObjects().front()->addComponent<Approfondimenti_livelli>();
        GameObject* panel = scene.rootObjects().front()->child("PanelApprofondimenti");
        // Puts the set and the panel into their closed state, so whatever is visible later was
        // opened by approfo().
        panel->child("bisacciaIT")->setActive(false);
        panel->setActive(false);
    });
    ASSERT_TRUE(engine_.loadSceneNow("Prova"));
    canvasComponent<Approfondimenti_livelli>().approfo();
    // The panel opens with its OK button even though no set belongs to this scene, so the player
    // can close it again.
    EXPECT_TRUE(shown("Canvas/PanelApprofondimenti/OK"));
    EXPECT_FALSE(shown("Canvas/PanelApprofondimenti/bisacciaIT"));
    // Starts from a known page, so that the 0 below shows that Forward() did not count.
    ForwardBisaccia::contatore = 0;
    canvasComponent<ForwardBisaccia>().Forward();
    EXPECT_EQ(ForwardBisaccia::contatore, 0);
}

TEST_F(ViewerTest, ClosingAKeysPagesGivesTheStickBack) {
    ASSERT_TRUE(engine_.loadSceneNow("bisaccia"));
    engine_.runFrame();
    // What a wrong key leaves: the stick held still and switched off, page set 1 on show.
    MobileJoystick& stick = *at("Canvas/MobileJoystick").getComponent<MobileJoystick>();
    // Suspending and disabling are separate states of the stick. Both are set here, because
    // closing the pages has to undo each of them; the checks at the end ask for them one by one.
    stick.Suspend();
    stick.setEnabled(false);
    at("Canvas/Panel").setActive(true);
    for (const char* b : {"Back", "Forward", "Button (2)"})
        at(std::string("Canvas/Panel/") + b).setActive(true);
    at("Canvas/Panel/Panel1IT").setActive(true);
    engine_.runFrame();

    auto& viewer = canvasComponent<BackForward>();
    viewer.Forward();
    EXPECT_EQ(viewer.i_tmp, 1);
    EXPECT_TRUE(shown("Canvas/Panel/Panel1IT/Testo1"));
    // The heading stays on show while the pages below it change.
    EXPECT_TRUE(shown("Canvas/Panel/Panel1IT/Intestazione"));
    viewer.Close();
    EXPECT_EQ(BackForward::contatore, 0);
    EXPECT_FALSE(at("Canvas/Panel").activeSelf());
    // The set is switched off as well as the panel around it. Left on, it would appear together
    // with the next wrong key's set.
    EXPECT_FALSE(at("Canvas/Panel/Panel1IT").activeSelf());
    for (const char* b : {"Back", "Forward", "Button (2)"})
        EXPECT_FALSE(at(std::string("Canvas/Panel/") + b).activeSelf()) << b;
    EXPECT_FALSE(pressable("Canvas/Panel/Back"));
    EXPECT_TRUE(stick.enabled());
    EXPECT_FALSE(stick.suspended());
    // The axes have to be registered again as well, otherwise an enabled stick would still move
    // nobody.
    EXPECT_TRUE(stick.axesRegistered());
}

}  // namespace
}  // namespace castelli
