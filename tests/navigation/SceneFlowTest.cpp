// The scene flow on the game's own scenes: what a script cannot see from outside (a button's
// state in the frame that leaves its scene, the flags of the language buttons, the static level
// state that the back button clears).
#include <gtest/gtest.h>

#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "navigation/GlobalScript.h"
#include "navigation/MobileJoystick.h"
#include "navigation/PermanentLoading.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"

namespace castelli {
namespace {

// These are statics, so they outlive the engine of a test. Without the reset a running clock or a
// line of letters would be carried into the next test.
void resetLevelState() {
    MazeSpawner::bolean = false;
    MazeSpawner::Timer = 0.0f;
    ParserXML::appoggio.reset();
}

class SceneFlowTest : public ::testing::Test {
  protected:
    // The reset runs on both sides of a test: before it, because another fixture may have left
    // values behind, and after it, so that this one leaves none.
    SceneFlowTest() : engine_(config()) { resetLevelState(); }
    ~SceneFlowTest() override { resetLevelState(); }
    static EngineConfig config() {
        EngineConfig c;
        // useRegisteredScenes keeps its default here, as the tests load the game's scenes by name.
        // Only the preferences are held in memory.
        c.persistentPrefs = false;
        return c;
    }
    // The frame after the load gives the new scene's scripts a first run before anything is
    // checked. ASSERT_TRUE leaves only this helper, so a test goes on after a failed load and its
    // later checks fail too.
    void load(std::string_view scene) {
        ASSERT_TRUE(engine_.loadSceneNow(scene)) << scene;
        engine_.runFrame();
    }
    GameObject* at(const std::string& path) { return engine_.find(path); }
    // The ASSERT macros need a function that returns void, so a missing object is reported with
    // its path through EXPECT_NE.
    GameObject& must(const std::string& path) {
        GameObject* object = at(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Asks for the reason first, so a button that is hidden or switched off fails with a readable
    // text. The click takes effect inside this call; what a script does in its update needs a
    // frame afterwards.
    void press(const std::string& path) {
        ASSERT_NE(at(path), nullptr) << path;
        ASSERT_EQ(whyNotPressable(*at(path)), "") << path;
        ASSERT_TRUE(pressButton(*at(path)));
    }
    std::string picture(const std::string& path) {
        return must(path).getComponent<Image>()->picture;
    }
    // False for a hidden object and for an absent one alike, so a negative check does not prove
    // that the path exists. Use must() where that matters.
    bool shown(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }
    // Valid only while "Risposta_object" exists, which takes a visit to "Home" first.
    Risposta& enigma() { return *at("Risposta_object")->getComponent<Risposta>(); }

    Engine engine_;
};

// Keeps what a castle button looked like when its scene went away.
class ButtonProbe : public ComponentOf<ButtonProbe> {
  public:
    bool interactableAtUnload = true;
    // Runs while the scene is being taken down, the last moment at which the button can be read.
    // The result goes out through a pointer because the probe is destroyed along with its button.
    void onDestroy() override {
        interactableAtUnload = gameObject().getComponent<Button>()->interactable;
        *seen = interactableAtUnload ? 1 : 0;
    }
    int* seen = nullptr;
};

TEST_F(SceneFlowTest, BackKeyInHomeStillRefreshesTheCastleButtons) {
    load("Home");
    // -1 means that the probe never ran, which keeps "the scene was not left" apart from 0 (not
    // pressable) and 1 (still pressable).
    int seen = -1;
    must("Canvas/Panel/Button (2)").addComponent<ButtonProbe>().seen = &seen;
    // Stored after the frame that load() runs, so the button has not seen it yet. The single frame
    // below must both refresh the button and handle Escape; if leaving the scene skipped the
    // refresh, the probe would report 1.
    prefs().setString("torella dei lombardi", "Finito");
    engine_.input().queueKeyPress(Key::Escape);
    engine_.runFrame();
    EXPECT_EQ(engine_.activeSceneName(), "Animate Panel");
    EXPECT_EQ(seen, 0);
}

TEST_F(SceneFlowTest, LanguageButtonShowsTheCurrentFlagAndTheOtherBeside) {
    struct Row {
        const char* stored;
        const char* current;
        bool italianLabels;
    };
    // An unknown code such as "XX" behaves like "EN" for both the flags and the labels.
    for (const Row row :
         {Row{"IT", "flag_it", true}, Row{"EN", "flag_uk", false}, Row{"XX", "flag_uk", false}}) {
        // Written before the load, because the flags and labels are checked as the scene's start
        // leaves them.
        prefs().setString("Lingua", row.stored);
        const char* other = std::string(row.current) == "flag_it" ? "flag_uk" : "flag_it";
        load("Animate Panel");
        EXPECT_EQ(picture("Canvas/Panel/Button/Image (1)"), row.current) << row.stored;
        EXPECT_EQ(picture("Canvas/Panel/Button/Image"), other) << row.stored;
        for (const char* name : {"Dismiis", "Setting", "Quit", "Share"}) {
            EXPECT_EQ(shown(std::string("Canvas/Panel/") + name + "/TextIT"), row.italianLabels);
            EXPECT_EQ(shown(std::string("Canvas/Panel/") + name + "/TextEN"), !row.italianLabels);
        }
        load("Home");
        EXPECT_EQ(picture("Canvas/Option/Button (2)/Image (1)"), row.current) << row.stored;
        EXPECT_EQ(picture("Canvas/Option/Button (2)/Image"), other) << row.stored;
        for (const char* name : {"Button", "Button (1)", "Button (2)"}) {
            const std::string button = std::string("Canvas/Option/") + name;
            // activeSelf reads the label's own switch, so the answer does not depend on whether
            // the option panel around it is open.
            EXPECT_EQ(must(button + "/TextIT").activeSelf(), row.italianLabels) << button;
            EXPECT_EQ(must(button + "/TextEN").activeSelf(), !row.italianLabels) << button;
        }
    }
}

TEST_F(SceneFlowTest, LanguageSwitchInHomeLeavesTheInformationTextAsItWas) {
    load("Home");
    // Nothing was stored beforehand, so "IT" is the language a first visit ends up with.
    EXPECT_EQ(prefs().getString("Lingua"), "IT");
    EXPECT_TRUE(must("Canvas/Info/TextIT").activeSelf());
    press("Canvas/Gear");
    // Gives the panel time to finish opening, as press() refuses a button that cannot be used yet.
    engine_.runFor(0.5f);
    press("Canvas/Option/Button (2)");
    EXPECT_EQ(prefs().getString("Lingua"), "EN");
    // The preference changes within the click, but the labels and flags are only looked at after a
    // frame has run.
    engine_.runFrame();
    EXPECT_TRUE(must("Canvas/Option/Button (1)/TextEN").activeSelf());
    EXPECT_EQ(picture("Canvas/Option/Button (2)/Image (1)"), "flag_uk");
    // The information text keeps the language it had when the scene started, although the option
    // labels beside it have changed.
    EXPECT_TRUE(must("Canvas/Info/TextIT").activeSelf());
    EXPECT_FALSE(must("Canvas/Info/TextEN").activeSelf());
}

TEST_F(SceneFlowTest, OptionsOutsideALevelOnlyOpenAndCloseThePanel) {
    for (const char* scene : {"Home", "Approfondimenti", "Animate Panel"}) {
        load(scene);
        // Each call starts from the value that a level would change: opening the options there
        // sets the flag to false and closing sets it to true. A flag that keeps its value
        // therefore shows that the clock was not touched.
        MazeSpawner::bolean = true;
        // The operation is called by name, the way a scene's button refers to it, so renaming the
        // class or the method breaks this test as well as the scenes.
        ASSERT_TRUE(callOperation(*engine_.findComponentByClass("Settings"), "Option"));
        engine_.runFor(0.5f);
        EXPECT_TRUE(MazeSpawner::bolean) << scene;
        MazeSpawner::bolean = false;
        ASSERT_TRUE(callOperation(*engine_.findComponentByClass("Settings"), "close_panel_option"));
        engine_.runFor(0.5f);
        EXPECT_FALSE(MazeSpawner::bolean) << scene;
    }
    load("Home");
    press("Canvas/Gear");
    engine_.runFor(0.5f);
    EXPECT_TRUE(shown("Canvas/Option"));
    press("Canvas/Option/Button");
    engine_.runFor(0.5f);
    EXPECT_FALSE(shown("Canvas/Option"));
}

TEST_F(SceneFlowTest, OptionsInsideTheDungeonFreezeStickAndClock) {
    load("Labirinto");
    auto& stick = *must("Canvas/MobileJoystick").getComponent<MobileJoystick>();
    // Set to true by hand, otherwise the false expected after the press would prove nothing.
    MazeSpawner::bolean = true;
    press("Canvas/Gear");
    // Checked before any frame runs: the clock and the stick must stop within the click, not when
    // the panel has finished opening. The axis has to disappear too, so that nothing can go on
    // reading a held direction.
    EXPECT_FALSE(MazeSpawner::bolean);
    EXPECT_FALSE(stick.enabled());
    EXPECT_FALSE(engine_.input().axisExists("Horizontal"));
    engine_.runFor(0.5f);
    EXPECT_TRUE(shown("Canvas/Option"));

    // Closing starts the clock even when it stood before (the introduction still open).
    MazeSpawner::bolean = false;
    press("Canvas/Option/Button");
    // Clock, stick and axes are back at once, while the panel itself gets half a second to close.
    EXPECT_TRUE(MazeSpawner::bolean);
    EXPECT_TRUE(stick.enabled());
    EXPECT_TRUE(stick.axesRegistered());
    engine_.runFor(0.5f);
    EXPECT_FALSE(shown("Canvas/Option"));
}

TEST_F(SceneFlowTest, IntroductionTextsCarryTheCastleUpperCased) {
    struct Row {
        const char* language;
        const char* castle;
        const char* dungeon;
        const char* rooms;
    };
    // The comparison is exact, including the double blank before the castle and the blank before
    // the semicolon in the English rooms text. The riddle is set by hand below, so it stays
    // Italian in every row; only its upper-casing is under test.
    const Row rows[] = {
        {"IT", "sant'angelo dei lombardi",
         "Per Scappare dal Fantasma ti sei ritrovato nelle Segrete del Castello di SANT'ANGELO DEI "
         "LOMBARDI, l'unica via di uscita è trovare le lettere che risolvono un Enigma...\nCHI "
         "VEGLIA SULLA CITTÀ?",
         "Complimenti...sei stato abile a ritrovare una via di uscita dalle segrete, ora ti trovi "
         "nelle stanze del castello di SANT'ANGELO DEI LOMBARDI; non ti resta che individure la "
         "chiave giusta che ti permetterà di abbandonare definitivamente il maniero..."},
        {"EN", "morra de sanctis",
         "Running away from the Phantom you reached the Dungeons of the Castle of MORRA DE "
         "SANCTIS, the only way out is to find the letters for solving an Enigma...\nCHI VEGLIA "
         "SULLA CITTÀ?",
         "Congratulations...you have been adept at finding a way out from the dungeons, now you "
         "are in the rooms of the castle of  MORRA DE SANCTIS ; you just have to find the right "
         "key that will allow you to abandon the manor definitely..."},
        {"XX", "bisaccia",
         "Running away from the Phantom you reached the Dungeons of the Castle of BISACCIA, the "
         "only way out is to find the letters for solving an Enigma...\nCHI VEGLIA SULLA CITTÀ?",
         "Congratulations...you have been adept at finding a way out from the dungeons, now you "
         "are in the rooms of the castle of  BISACCIA ; you just have to find the right key that "
         "will allow you to abandon the manor definitely..."},
    };
    for (const Row& row : rows) {
        load("Home");               // brings "Risposta_object" along
        prefs().setInt("Load", 1);  // a resumed level: the dungeon keeps the enigma set here
        prefs().setString("Lingua", row.language);
        prefs().setString("Castello", row.castle);
        // The enigma has to be filled before the dungeon loads, because the introduction is
        // composed from it when that scene starts.
        enigma().castello = row.castle;
        enigma().domandafinale = "Chi veglia sulla città?";
        load("Labirinto");
        EXPECT_EQ(must("Canvas/Introduzione/Image/Text").getComponent<Text>()->text, row.dungeon);
        EXPECT_TRUE(shown("Canvas/Introduzione"));
        // A rooms scene bears the name of its castle, so the stored castle name also serves as the
        // scene name.
        load(row.castle);
        EXPECT_EQ(must("Canvas/Introduzione/Image/Text").getComponent<Text>()->text, row.rooms);
        // The object survives scene changes and "Home" makes one on each visit. Left in place, it
        // would stand beside the new one in the next row and at() could return the wrong enigma.
        // The removal is completed by the frame that follows.
        engine_.destroy(at("Risposta_object"));
        engine_.runFrame();
    }
}

// The dungeon is loaded without passing through "Home", so there is no "Risposta_object" to take
// the castle and riddle from. The panel must stay closed and its text empty.
TEST_F(SceneFlowTest, NoEnigmaControllerNoIntroduction) {
    load("Labirinto");
    EXPECT_FALSE(shown("Canvas/Introduzione"));
    EXPECT_EQ(must("Canvas/Introduzione/Image/Text").getComponent<Text>()->text, "");
}

TEST_F(SceneFlowTest, ClosingTheIntroductionStartsTheClock) {
    load("Home");
    prefs().setInt("Load", 1);  // resumed: the dungeon start keeps the (empty) enigma
    load("Labirinto");
    ASSERT_TRUE(shown("Canvas/Introduzione"));
    press("Canvas/Introduzione/Button");
    EXPECT_FALSE(shown("Canvas/Introduzione"));
    // The fixture left the flag false, so it is the button that starts the clock.
    EXPECT_TRUE(MazeSpawner::bolean);
}

TEST_F(SceneFlowTest, BackButtonCleansUpByScene) {
    struct Row {
        const char* from;
        const char* to;
        bool clears;  // a rooms scene: Load 1, clock stopped at 0, no letters line, no overlay
        bool dropsEnigma;
    };
    const Row rows[] = {
        {"Home", "Animate Panel", false, false},
        {"Approfondimenti", "Animate Panel", false, false},
        {"Labirinto", "Home", false, true},
        {"monteverde", "Home", true, true},
        {"sant'angelo dei lombardi", "Home", true, true},
    };
    for (const Row& row : rows) {
        load("Home");
        prefs().setInt("Load", 1);  // resumed: the dungeon start keeps the (empty) enigma
        load(row.from);
        // Set back to 0 after the load, so that a 1 found later can only have been written on the
        // way out. The clock, its flag and the letters line likewise get values that differ from
        // their cleared state.
        prefs().setInt("Load", 0);
        MazeSpawner::Timer = 42.5f;
        MazeSpawner::bolean = true;
        ParserXML::appoggio = "AB--";
        ASSERT_TRUE(callOperation(*engine_.findComponentByClass("Back"), "Backhome"));
        engine_.runFrame();
        EXPECT_EQ(engine_.activeSceneName(), row.to) << row.from;
        EXPECT_EQ(prefs().getInt("Load"), row.clears ? 1 : 0) << row.from;
        // Kept: the dungeon's clock may still count the steps of the frame that leaves it.
        EXPECT_NEAR(MazeSpawner::Timer, row.clears ? 0.0f : 42.5f, row.clears ? 0.0f : 0.05f)
            << row.from;
        // "Labirinto" keeps the clock flag and the letters line although it drops its enigma; only
        // the two rooms scenes clear them.
        EXPECT_EQ(MazeSpawner::bolean, !row.clears) << row.from;
        EXPECT_EQ(ParserXML::appoggio.has_value(), !row.clears) << row.from;
        if (row.dropsEnigma) {
            // "Home" made a fresh one; the one of the level is gone.
            EXPECT_EQ(engine_.findAllByName("Risposta_object").size(), 1u) << row.from;
        }
        engine_.destroy(at("Risposta_object"));
        engine_.runFrame();
    }
}

TEST_F(SceneFlowTest, LeavingARoomsSceneDestroysItsOverlayBeforeHomeArrives) {
    load("Home");
    load("bisaccia");
    GameObject* overlay = at("Loading");
    ASSERT_NE(overlay, nullptr);
    // The raw pointer must not be used once the frame has run, as the object is gone by then. The
    // reference can still be asked whether it is alive.
    ObjectRef ref = overlay->ref();
    ASSERT_TRUE(callOperation(*engine_.findComponentByClass("Back"), "Backhome"));
    // Destruction is only marked at this point, so the pointer is still valid. The mark has to be
    // there before the frame that loads "Home", which brings an overlay of its own under the same
    // name; the last check finds that new one.
    EXPECT_TRUE(overlay->destroyPending());
    engine_.runFrame();
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(engine_.find("Loading")->getComponent<PermanentLoading>()->showing());
}

TEST_F(SceneFlowTest, RouterGoesToTheRoomsOnlyWhenLevelOneIsComplete) {
    prefs().setString("Lingua", "EN");
    load("Home");
    Component& router = *engine_.findComponentByClass("Labirinto");
    // Level one is not complete, so the choice leads to the dungeon without an overlay and after a
    // single frame, and "Castello" stays unset.
    ASSERT_TRUE(callOperation(router, "LoadLabirinto", std::string("torella dei lombardi")));
    EXPECT_FALSE(at("Loading")->getComponent<PermanentLoading>()->showing());
    engine_.runFrame();
    EXPECT_EQ(engine_.activeSceneName(), "Labirinto");
    EXPECT_EQ(prefs().getString("Castello"), "");

    load("Home");
    prefs().setString("Livello 1 torella dei lombardi", "Complete");
    // The router is looked up again because the first one was destroyed with its scene; the old
    // reference is dead.
    Component& again = *engine_.findComponentByClass("Labirinto");
    ASSERT_TRUE(callOperation(again, "LoadLabirinto", std::string("torella dei lombardi")));
    EXPECT_TRUE(at("Loading")->getComponent<PermanentLoading>()->showing());
    EXPECT_TRUE(shown("Loading/Panel/ImageEN"));
    EXPECT_FALSE(shown("Loading/Panel/ImageIT"));
    EXPECT_EQ(prefs().getString("Castello"), "torella dei lombardi");
    EXPECT_EQ(engine_.activeSceneName(), "Home");  // in the background
    // The rooms load in the background behind the overlay, so the scene changes after two frames
    // here, not one as on the way to the dungeon.
    engine_.runFrame();
    engine_.runFrame();
    EXPECT_EQ(engine_.activeSceneName(), "torella dei lombardi");
    EXPECT_FALSE(at("Loading")->getComponent<PermanentLoading>()->showing());
}

TEST_F(SceneFlowTest, PlayInARoomsSceneClosesTheCastlePage) {
    struct Row {
        const char* castello;
        bool pageHidden;
    };
    // The page is found through the stored castle, and case counts: "Monteverde" and the empty
    // name match no page, so Panel1IT stays switched on. The panel around it closes in every row.
    for (const Row row : {Row{"monteverde", true}, Row{"Monteverde", false}, Row{"", false}}) {
        prefs().setString("Lingua", "IT");
        prefs().setString("Castello", row.castello);
        load("monteverde");
        // What the rooms' start shows: the panel, the castle's page and the play button.
        must("Canvas/Canvas Intro2/Panel").setActive(true);
        must("Canvas/Canvas Intro2/Panel/Panel1IT").setActive(true);
        must("Canvas/Canvas Intro2/Panel/Button").setActive(true);
        press("Canvas/Canvas Intro2/Panel/Button");
        EXPECT_FALSE(shown("Canvas/Canvas Intro2/Panel")) << row.castello;
        // Asks for the page's own switch, since the closed panel would make shown() false in every
        // row.
        EXPECT_EQ(!must("Canvas/Canvas Intro2/Panel/Panel1IT").activeSelf(), row.pageHidden)
            << row.castello;
    }
}

TEST_F(SceneFlowTest, PlayInTheDungeonStartsThePlayer) {
    prefs().setString("Lingua", "EN");
    load("Labirinto");
    must("Canvas Intro/Panel").setActive(true);
    must("Canvas Intro/Panel/Panel4EN").setActive(true);
    must("Canvas Intro/Panel/Button").setActive(true);
    GameObject& player = must("FPSController");
    // Any place other than the start will do: the exact (0, 1, 0) below then proves that the
    // button moved the player.
    player.transform().setPosition({7.0f, 3.0f, 7.0f});
    press("Canvas Intro/Panel/Button");
    EXPECT_EQ(player.transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(must("Canvas Intro/Panel/Panel4EN").activeSelf());
    EXPECT_FALSE(shown("Canvas Intro/Panel"));
    // Removing an object is completed by a frame, so one has to run before the lookup.
    engine_.runFrame();
    EXPECT_EQ(at("Esagono"), nullptr);
}

// Visits each menu scene twice, since an object that survives scene changes would pile up if every
// visit added another.
TEST_F(SceneFlowTest, OneGlobalObjectForTheWholeRun) {
    load("Animate Panel");
    load("Home");
    load("Animate Panel");
    load("Home");
    EXPECT_EQ(engine_.findObjectsOfType<GlobalScript>(true).size(), 1u);
    EXPECT_FALSE(shown("Canvas/Info"));
}

TEST_F(SceneFlowTest, HelpShowsTheHintForTwoSeconds) {
    load("Labirinto");
    Text& hint = *must("Canvas/Game Over/Text1").getComponent<Text>();
    // The hint is switched through its component and not its object, so enabled() is read instead
    // of shown().
    EXPECT_FALSE(hint.enabled());
    must("Canvas/Game Over").setActive(true);
    press("Canvas/Game Over/Help");
    EXPECT_TRUE(hint.enabled());
    engine_.runFor(1.0f);
    // A second press does not prolong the hint. The first press ends it at 2.0 seconds, and 1.0 +
    // 1.05 = 2.05 is just past that; if the second press restarted the count, the hint would last
    // until 3.0.
    press("Canvas/Game Over/Help");
    engine_.runFor(1.05f);
    EXPECT_FALSE(hint.enabled());  // the first switch-off
}

}  // namespace
}  // namespace castelli
