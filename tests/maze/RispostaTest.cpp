// The enigma controller: the choice of the level's enigma, the board of slots and tiles, the
// check, the hint clock and the end of level 1, on the game's own "Home" and "Labirinto".
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "maze/Rimuovi.h"
#include "maze/Risposta.h"
#include "navigation/PermanentLoading.h"
#include "navigation/Progress.h"
#include "save/Level1Fixture.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using testing::Level1Test;

// Places are 80 apart and centred on x = 1, so x = 1 + 80 * (index - (count - 1) / 2). For index 0
// of 5 that is 1 - 160 = -159. The flag picks the row: true for the slots at y 100, false for the
// tiles at -100.
TEST(EnigmaBoard, RowLayout) {
    struct Case {
        int count;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {5, {-159, -79, 1, 81, 161}},
        {4, {-119, -39, 41, 121}},
        {1, {1}},
        {2, {-39, 41}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE("count " + std::to_string(c.count) + ", index " + std::to_string(i));
            EXPECT_EQ(enigmaBoardPosition(i, c.count, true),
                      glm::vec2(c.xs[static_cast<std::size_t>(i)], 100.0f));
            EXPECT_EQ(enigmaBoardPosition(i, c.count, false),
                      glm::vec2(c.xs[static_cast<std::size_t>(i)], -100.0f));
        }
    }
}

// ---- the choice of the enigma ----

class ProvaTest : public Level1Test {
  protected:
    // The scene holds only the controller and the loading overlay, so Prova can be tried without
    // building a dungeon.
    void SetUp() override {
        e().scenes().add("Prova Enigma", 100, [](Scene& scene) {
            scene.createObject("Risposta_object").addComponent<Risposta>();
            uikit::loadingOverlay(scene);
        });
        ASSERT_TRUE(e().loadSceneNow("Prova Enigma"));
    }
    Risposta& enigma() { return controller(); }
};

TEST_F(ProvaTest, TakesTheCastlesEnigmaAndShowsItsPicture) {
    EXPECT_TRUE(enigma().Prova("bisaccia", -1, "L---", 0.0f));
    EXPECT_EQ(enigma().risposta_ans, "LALA");
    EXPECT_EQ(enigma().domandafinale, "Canta la ninna nanna");
    EXPECT_EQ(enigma().castello1, "bisaccia");
    // The hint text passed in goes to appoggioLabel, while dfd still reads as four dashes beside
    // the four letters of LALA.
    EXPECT_EQ(enigma().dfd, "----");
    EXPECT_EQ(Risposta::appoggioLabel, "L---");
    EXPECT_EQ(prefs().getString("Castello"), "bisaccia");
    EXPECT_TRUE(at("Loading/Panel/BisacciaIT").activeSelf());
    EXPECT_FALSE(at("Loading/Panel/MonteverdeIT").activeSelf());
    EXPECT_TRUE(at("Loading").getComponent<PermanentLoading>()->showing());
}

// Zero is a valid choice and must not be taken for "none given"; only -1 asks for a draw.
TEST_F(ProvaTest, KeepsTheEnigmaGivenAndDrawsOnlyForMinusOne) {
    enigma().r = 2;
    ASSERT_TRUE(enigma().Prova("monteverde", 2, "", 0.0f));
    EXPECT_EQ(enigma().risposta_ans, "MURA");
    enigma().r = 0;
    ASSERT_TRUE(enigma().Prova("monteverde", 0, "", 0.0f));
    EXPECT_EQ(enigma().risposta_ans, "ROCCA");

    std::set<int> drawn;
    // With three equally likely enigmas, 40 independent draws miss one of them about 3 times in 10
    // million, so the check for all three below is practically steady.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(enigma().Prova("monteverde", -1, "", 0.0f));
        // These are fatal checks because the number indexes arrayanagrams just below.
        ASSERT_GE(enigma().r, 0);
        ASSERT_LT(enigma().r, 3);
        EXPECT_EQ(enigma().risposta_ans,
                  enigma().arrayanagrams[static_cast<std::size_t>(enigma().r)].risposta);
        drawn.insert(enigma().r);
    }
    EXPECT_EQ(drawn.size(), 3u);

    // A kept number that is not in the list is not read past the list's end.
    enigma().r = 7;
    ASSERT_TRUE(enigma().Prova("monteverde", 7, "", 0.0f));
    EXPECT_LT(enigma().r, 3);
}

TEST_F(ProvaTest, AnUnknownOrEmptyCastleKeepsWhatIsHeld) {
    ASSERT_TRUE(enigma().Prova("bisaccia", -1, "", 0.0f));
    // The picture is hidden by hand so that the later check can tell whether an unknown castle
    // switched it on again.
    at("Loading/Panel/BisacciaIT").setActive(false);

    // Not a castle: the castle name is taken, its bank tag and enigmas stay, no picture.
    EXPECT_TRUE(enigma().Prova("nowhere", -1, "", 0.0f));
    EXPECT_EQ(enigma().castello, "nowhere");
    EXPECT_EQ(prefs().getString("Castello"), "nowhere");
    EXPECT_EQ(enigma().castello1, "bisaccia");
    EXPECT_EQ(enigma().risposta_ans, "LALA");
    EXPECT_FALSE(at("Loading/Panel/BisacciaIT").activeSelf());

    // "" keeps the castle held.
    EXPECT_TRUE(enigma().Prova("", -1, "", 0.0f));
    EXPECT_EQ(enigma().castello, "nowhere");

    // No enigma section: the enigmas read before stay; an empty section: the enigma stays.
    EXPECT_TRUE(enigma().Prova("torella dei lombardi", -1, "", 0.0f));
    EXPECT_EQ(enigma().risposta_ans, "LALA");
    EXPECT_TRUE(enigma().Prova("morra de sanctis", -1, "", 0.0f));
    // The list itself is replaced by the empty one, yet the answer already chosen survives. The
    // two must not be assumed to match after such a call.
    EXPECT_TRUE(enigma().arrayanagrams.empty());
    EXPECT_EQ(enigma().risposta_ans, "LALA");
    EXPECT_EQ(enigma().dfd, "----");
}

// Each castle gets a new component that has never held an enigma, unlike the test above, so there
// is nothing to fall back on and Prova returns false.
TEST_F(ProvaTest, ACastleWithNoEnigmaAndNothingHeldCannotStart) {
    for (const char* castle : {"torella dei lombardi", "morra de sanctis"}) {
        SCOPED_TRACE(castle);
        GameObject& holder = e().activeScene().createObject("Altro");
        Risposta& other = holder.addComponent<Risposta>();
        EXPECT_FALSE(other.Prova(castle, -1, "", 0.0f));
        EXPECT_TRUE(other.risposta_ans.empty());
        // The holder goes before the next castle is tried, and a frame is run after it.
        e().destroy(holder);
        e().runFrame();
    }
}

// ---- the board ----

class BoardTest : public Level1Test {
  protected:
    void SetUp() override {
        // A fatal failure inside the helper would only return from the helper; this wrapper makes
        // it stop SetUp too.
        ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
        ASSERT_EQ(controller().risposta_ans, "LALA");
    }
    /// What the quiz does when the last letter is found.
    void openBoard(const std::string& letters) {
        // The panel is shown first, then the slots and tiles are set up from the letters in the
        // order they were found.
        at("Canvas/Game Over").setActive(true);
        controller().SetCampi(letters);
        controller().SetFinale(letters);
    }
    GameObject& slot(int i) { return at("Canvas/Game Over/" + std::to_string(i)); }
    GameObject& tile(const std::string& name) { return at("Canvas/Game Over/" + name); }
    /// Clicks tiles as a finger would, one frame each.
    void click(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // A failed press returns from click but does not end the test that called it, so later
            // checks may fail as a consequence.
            ASSERT_TRUE(pressButton(tile(name))) << name << ": " << whyNotPressable(tile(name));
        }
    }
    /// The letters on the slots, '_' for an empty one.
    std::string slots() {
        std::string out;
        for (int i = 0; i < 4; ++i) {
            // The child is taken by position because its name changes: it is "Text" at first and
            // takes the tile's name once filled.
            const Text* text = slot(i).childAt(0)->getComponent<Text>();
            out += text->text.empty() ? "_" : text->text;
        }
        return out;
    }
    bool interactable(GameObject& object) { return object.getComponent<Button>()->interactable; }
    Text& esito() { return *at("Canvas/Game Over/Esito").getComponent<Text>(); }
};

// A tile is named by its letter and its place in the order found, which keeps the two Ls apart as
// L0 and L2. Slots carry Rimuovi and tiles carry Risposta, never both, and an empty slot cannot be
// pressed.
TEST_F(BoardTest, SlotsAboveTilesNamedInTheOrderFound) {
    openBoard("LALA");
    const char* tiles[] = {"L0", "A1", "L2", "A3"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameObject& s = slot(i);
        EXPECT_NE(s.getComponent<Rimuovi>(), nullptr);
        EXPECT_EQ(s.getComponent<Risposta>(), nullptr);
        EXPECT_FALSE(interactable(s));
        EXPECT_EQ(s.childAt(0)->name(), "Text");
        EXPECT_EQ(s.transform().localPosition(), glm::vec3(enigmaBoardPosition(i, 4, true), 0));

        GameObject& t = tile(tiles[i]);
        EXPECT_NE(t.getComponent<Risposta>(), nullptr);
        EXPECT_EQ(t.getComponent<Rimuovi>(), nullptr);
        EXPECT_TRUE(interactable(t));
        // The label shows the letter alone, without the number from the name.
        EXPECT_EQ(t.child("Text")->getComponent<Text>()->text, std::string(1, tiles[i][0]));
        EXPECT_EQ(t.transform().localPosition(), glm::vec3(enigmaBoardPosition(i, 4, false), 0));
        EXPECT_EQ(t.getComponent<RectTransform>()->anchoredPosition,
                  enigmaBoardPosition(i, 4, false));
    }
    EXPECT_TRUE(controller().finale);
    EXPECT_FALSE(at("Canvas/Game Over/Text1").getComponent<Text>()->enabled());
    // Tiles stay in the dungeon: only the controller outlives the scene.
    EXPECT_EQ(&tile("L0").scene(), &e().activeScene());
}

// Tiles go to slots by the order of clicking, not by their own number: L2 lands in slot 0 and A3
// in slot 1. A used tile is switched off and its letter hidden until its slot is emptied.
TEST_F(BoardTest, TilesFillTheLowestEmptySlotAndComeBack) {
    openBoard("LALA");
    click({"L2", "A3"});
    EXPECT_EQ(slots(), "LA__");
    // The name tells which of the two Ls stands here, which the letter alone could not.
    EXPECT_EQ(slot(0).childAt(0)->name(), "L2");
    EXPECT_FALSE(tile("L2").child("Text")->activeSelf());
    EXPECT_FALSE(interactable(tile("L2")));
    EXPECT_TRUE(interactable(slot(0)));
    EXPECT_TRUE(interactable(slot(1)));
    EXPECT_FALSE(interactable(slot(2)));

    // Emptying slot 0 gives L2 back; the next tile fills slot 0 again.
    ASSERT_TRUE(pressButton(slot(0)));
    EXPECT_EQ(slots(), "_A__");
    EXPECT_FALSE(interactable(slot(0)));
    EXPECT_FALSE(slot(0).childAt(0)->activeSelf());
    EXPECT_TRUE(interactable(tile("L2")));
    EXPECT_TRUE(tile("L2").child("Text")->activeSelf());
    // Slot 0 is the lowest empty one again, so A1 goes there and not to slot 2, after the last
    // filled.
    click({"A1"});
    EXPECT_EQ(slots(), "AA__");
    EXPECT_EQ(slot(0).childAt(0)->name(), "A1");
}

struct Arrangement {
    std::vector<const char*> tiles;  // clicked in this order
    bool right;
};

class ArrangementTest : public BoardTest, public ::testing::WithParamInterface<Arrangement> {};

// The word is judged by its letters and not by tile names, so L2 A3 L0 A1 passes as well as L0 A1
// L2 A3. A short or empty row fails like a wrong one.
TEST_P(ArrangementTest, OnlyTheWordInItsOrderPasses) {
    openBoard("LALA");
    for (const char* name : GetParam().tiles) ASSERT_TRUE(pressButton(tile(name)));
    // Set to true beforehand so that a false afterwards can only come from the check. A wrong word
    // must leave it true.
    MazeSpawner::bolean = true;
    controller().RispAnagramma();
    const bool right = GetParam().right;
    EXPECT_EQ(esito().text, right ? "HAI VINTO!" : "RIPROVA");
    EXPECT_EQ(MazeSpawner::bolean, !right);
    EXPECT_EQ(progress::levelOneComplete("bisaccia"), right);
}

// Either L and either A may stand in a place of that letter.
INSTANTIATE_TEST_SUITE_P(Lala, ArrangementTest,
                         ::testing::Values(Arrangement{{"L0", "A1", "L2", "A3"}, true},
                                           Arrangement{{"L2", "A3", "L0", "A1"}, true},
                                           Arrangement{{"L2", "A1", "L0", "A3"}, true},
                                           Arrangement{{"A1", "L0", "L2", "A3"}, false},
                                           Arrangement{{"L0", "A1", "L2"}, false},
                                           Arrangement{{}, false}));

// The two runs bracket the limit: the message is still there at 1.95 s and gone at 2.05 s.
TEST_F(BoardTest, AWrongWordShowsRiprovaInRedForTwoSeconds) {
    openBoard("LALA");
    click({"A1", "L0"});
    controller().RispAnagramma();
    EXPECT_TRUE(esito().gameObject().activeSelf());
    EXPECT_EQ(esito().text, "RIPROVA");
    EXPECT_EQ(esito().color, Color::red());
    e().runFor(1.95f);
    EXPECT_TRUE(esito().gameObject().activeSelf());
    e().runFor(0.1f);
    EXPECT_FALSE(esito().gameObject().activeSelf());

    // The right word after it: its text changes, its colour stays red.
    ASSERT_TRUE(pressButton(slot(0)));
    ASSERT_TRUE(pressButton(slot(1)));
    click({"L0", "A1", "L2", "A3"});
    controller().RispAnagramma();
    EXPECT_EQ(esito().text, "HAI VINTO!");
    EXPECT_EQ(esito().color, Color::red());
}

// The result is saved at once, but the change of scene is delayed. The overlay appears between
// 3.95 and 4.05 s after the check, and the rooms replace the dungeon between 4.85 and 4.95 s.
TEST_F(BoardTest, TheRightWordEndsTheLevelAndLoadsTheRoomsLater) {
    openBoard("LALA");
    click({"L0", "A1", "L2", "A3"});
    MazeSpawner::Timer = 83.46f;
    MazeSpawner::bolean = true;
    controller().RispAnagramma();
    EXPECT_FALSE(MazeSpawner::bolean);
    EXPECT_EQ(prefs().getString("Livello 1 bisaccia"), "Complete");
    // The time is stored as text, with the two decimals of 83.46.
    EXPECT_EQ(prefs().getString("tempo bisaccia"), "83.46");
    PermanentLoading& overlay = *at("Loading").getComponent<PermanentLoading>();

    e().runFor(3.95f);
    EXPECT_FALSE(overlay.showing());
    e().runFor(0.1f);
    EXPECT_TRUE(overlay.showing());
    EXPECT_EQ(e().activeSceneName(), "Labirinto");
    e().runFor(0.8f);  // 4.85 s after the check
    EXPECT_EQ(e().activeSceneName(), "Labirinto");
    e().runFor(0.1f);
    EXPECT_EQ(e().activeSceneName(), "bisaccia");
    EXPECT_NE(Risposta::controller(), nullptr);  // the controller goes on into the rooms
}

TEST_F(BoardTest, TheHintShowsOneMoreLetterEveryTenSeconds) {
    openBoard("LALA");
    Text& hint = *at("Canvas/Game Over/Text1").getComponent<Text>();
    // Read from the scene rather than written here, so the first step only claims that nothing
    // changes before ten seconds.
    const std::string before = hint.text;
    struct Step {
        float until;  // seconds since the board opened
        std::string reads;
    };
    // Each time stands 0.1 s before or after a change, except the last. LAL- at 39.9 shows the
    // third letter came in between, and 75 shows that nothing follows the complete word.
    const Step steps[] = {{9.9f, before},  {10.1f, "L---"}, {19.9f, "L---"}, {20.1f, "LA--"},
                          {39.9f, "LAL-"}, {40.1f, "LALA"}, {75.0f, "LALA"}};
    float now = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.until);
        // runFor counts from the present moment, so only the difference is run: from 9.9 to 10.1
        // that is 0.2 s.
        e().runFor(step.until - now);
        now = step.until;
        EXPECT_EQ(hint.text, step.reads);
    }
    EXPECT_EQ(controller().j, 4);
    EXPECT_FALSE(hint.enabled());  // written, but shown only by the help button
}

}  // namespace
}  // namespace castelli
