// The dungeon quiz, the answer buttons and the hearts, played on the stand-in dungeon of
// scenes/ProvaQuizScene.h loaded as "Labirinto", with the small banks of tests/data/quiz.
//
// The flows a player sees are scripts (tests/data/quiz/*.cst, run here on that scene); what a
// script cannot see (colours, font sizes, the draw of questions) is checked in C++ below.
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "navigation/MobileJoystick.h"
#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/script/ScriptRunner.h"
#include "quiz/ClickRisposta.h"
#include "quiz/Domanda.h"
#include "quiz/ParserXML.h"
#include "quiz/QuizScene.h"
#include "scenes/ProvaQuizScene.h"

namespace castelli {
namespace {

// The two literals are joined by the compiler, so the macro has to be a string literal and not an
// expression.
const std::string kData = CASTELLI_TEST_DATA "/quiz";

// The quiz keeps its progress in static members, which outlive an engine and would carry over into
// the next test. Hearts are counted in two places, ParserXML and ClickRisposta, and both go back
// to 3. The references to panels and hearts are emptied so that none points into a scene that is
// gone.
void resetQuizState() {
    ParserXML::vite_int = 3;
    ParserXML::cont_esatte = 0;
    ParserXML::appoggio.reset();
    ParserXML::hashset.clear();
    ParserXML::panel = {};
    ParserXML::Game_Over = {};
    ParserXML::vite01 = ParserXML::vite02 = ParserXML::vite03 = {};
    ClickRisposta::vite = 3;
    ClickRisposta::vite01 = ClickRisposta::vite02 = ClickRisposta::vite03 = {};
    MazeSpawner::Timer = 0.0f;
}

// Every test gets a new engine, with the quiz's static state reset before and after it. A test
// goes through enter(), then touch() to open a question, then answer(), and runs 3.1 s when it
// needs the question closed before the next pad.
class DungeonQuizTest : public ::testing::Test {
  protected:
    DungeonQuizTest() : engine_(config()) {
        resetQuizState();
        setAssetsDir(kData);
        // A fixed seed makes the draw of questions the same on every run. The tests still avoid
        // relying on which question comes first.
        Random::shared().seed(1);
        engine_.scenes().add("Prova Zero", 0, [](Scene& scene) { scene.createObject("Zero"); });
        engine_.scenes().add("Labirinto", 1,
                             [this](Scene& scene) { buildProvaQuiz(scene, setup_); });
        engine_.prefs().setString("Lingua", "IT");
        engine_.prefs().setString("Castello", "bisaccia");
    }
    // The body of the destructor runs before the members are destroyed, so the static references
    // are emptied while the engine still exists.
    ~DungeonQuizTest() override {
        setAssetsDir({});
        resetQuizState();
    }
    // Static because the constructor calls it to build engine_, before the fixture is complete.
    // Leaving out the registered scenes frees the name "Labirinto" for the test dungeon, and prefs
    // that don't persist keep one test's language and castle from reaching the next.
    static EngineConfig config() {
        EngineConfig c;
        c.useRegisteredScenes = false;
        c.persistentPrefs = false;
        return c;
    }

    /// Runs tests/data/quiz/NAME; the exit code, with what it printed in output_.
    int runScript(const std::string& name) {
        const std::optional<std::string> text = readWholeFile(kData + "/" + name);
        // A script that can't be read gives -1 and leaves output_ as it was.
        if (!text) return -1;
        std::ostringstream out;
        std::ostringstream err;
        const int code = runScriptText(*text, name, engine_, {&out, &err, {}});
        // Error text goes first, so the reason for a failure stands at the top of the message.
        output_ = err.str() + out.str();
        return code;
    }

    /// Loads the dungeon and lets the builder lay out its maze (0.3 s after the first frame).
    void enter() {
        ASSERT_TRUE(engine_.loadSceneNow("Labirinto"));
        // Half a second covers the builder's 0.3 s with some to spare; touching a pad any earlier
        // would find no maze.
        engine_.runFor(0.5f);
    }
    /// What the pick-up trigger does when the player walks into the pad at `path`.
    void touch(const std::string& path) {
        ASSERT_TRUE(callOperation(*engine_.findComponentByClass("ProvaQuiz"), "Tocca", path));
    }
    /// Presses the answer the bank marks right (or wrong) and lets the press run.
    void answer(bool right) {
        // pressAnswerButton() returns an empty text when it has pressed a button and otherwise the
        // reason why not, so a mismatch prints that reason. The frame after it is needed for the
        // press to take effect.
        ASSERT_EQ(pressAnswerButton(right), "");
        engine_.runFrame();
    }
    /// Presses the answer button captioned `caption`.
    void answerWith(const std::string& caption) {
        // Goes by what the button says, whether or not the bank marks it right. That is needed
        // where the bank's marking is itself under test. The first button with the caption is
        // pressed, and finding none fails the test.
        for (std::string_view name : quiz::kAnswerButtons) {
            GameObject* button = engine_.find("Canvas/Panel/" + std::string(name));
            if (quiz::labelOf(button)->text == caption) {
                ASSERT_TRUE(pressButton(*button));
                return;
            }
        }
        FAIL() << "no answer " << caption;
    }
    /// Checks that what is on screen together does not overlap and stays on the canvas.
    void checkLayout();
    std::string question() { return quiz::labelAt("Canvas/Panel/Text")->text; }
    // Gives null when nothing has that path, which the tests use to see whether a pad is still in
    // the maze. imageAt() needs a path that exists.
    GameObject* object(const std::string& path) { return engine_.find(path); }
    Image& imageAt(const std::string& path) { return *object(path)->getComponent<Image>(); }
    MobileJoystick& stick() { return *quiz::movementStick(); }

    // Read by the scene builder each time "Labirinto" is loaded, so a test changes it before
    // enter(). It is declared ahead of engine_ and therefore outlives it. The word gives seven
    // pads: T, O, R, R, I, N and O.
    ProvaQuizSetup setup_{"TORRINO", "Un enigma di prova", "TORRINO"};
    Engine engine_;
    std::string output_;
};

// Each script is a test of its own with a new engine, so a script that fails can't disturb the
// ones after it.
class QuizScriptTest : public DungeonQuizTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuizScriptTest, Passes) {
    EXPECT_EQ(runScript(GetParam()), kScriptPassed) << output_;
}

INSTANTIATE_TEST_SUITE_P(Dungeon, QuizScriptTest,
                         ::testing::Values("right.cst", "wrong.cst", "wrong_en.cst",
                                           "game_over.cst", "hearts_entry.cst", "riddle.cst"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest names may not hold a dot and should not hold an
                             // underscore, so "wrong_en.cst" becomes "wrongen". The name must
                             // contain a dot: without one, find() would return npos and resize()
                             // would throw.
                             name.resize(name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(DungeonQuizTest, AnsweredButtonsAreColouredAndUnusedOnesHidden) {
    enter();
    // Every answer count of the bank: 4, 3 and 2 answers show as many buttons, in white.
    std::set<std::size_t> counts;
    // The castle has five questions and none repeats after a right answer, so these five pads go
    // through them all whatever the draw. "R(Clone)" can be listed twice because the word has two
    // R pads and the first is gone once answered.
    for (const char* pad : {"T(Clone)", "O(Clone)", "R(Clone)", "R(Clone)", "I(Clone)"}) {
        touch(pad);
        std::size_t shown = 0;
        for (std::string_view name : quiz::kAnswerButtons) {
            GameObject* button = object("Canvas/Panel/" + std::string(name));
            // A caption decides whether a button is in use; an unused one has to be both invisible
            // and dead to presses.
            const bool used = !quiz::labelOf(button)->text.empty();
            EXPECT_EQ(button->getComponent<Image>()->enabled(), used) << name;
            EXPECT_EQ(button->getComponent<Button>()->interactable, used) << name;
            if (used) {
                EXPECT_EQ(button->getComponent<Image>()->color, Color::white());
                ++shown;
            }
        }
        counts.insert(shown);
        answer(true);
        // The question closes 3 s after its answer; the extra tenth puts the next touch clearly
        // after that.
        engine_.runFor(3.1f);
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4}));

    touch("N(Clone)");
    answer(false);
    // Counting over all the buttons shows that one turns red and the others don't, the right
    // answer's button included.
    int red = 0;
    for (std::string_view name : quiz::kAnswerButtons)
        red += imageAt("Canvas/Panel/" + std::string(name)).color == Color::red();
    EXPECT_EQ(red, 1);
    engine_.runFor(3.1f);
    touch("O(Clone)");
    answer(true);
    int green = 0;
    for (std::string_view name : quiz::kAnswerButtons)
        green += imageAt("Canvas/Panel/" + std::string(name)).color == Color::green();
    EXPECT_EQ(green, 1);
}

TEST_F(DungeonQuizTest, AfterTheFirstRightAnswerNoQuestionComesTwiceUntilAllAreAsked) {
    // Bisaccia has five questions. Before the first right answer every question starts from an
    // empty set of asked ones; after it, the five pads ask five different questions, and the
    // sixth starts a new round instead of asking none.
    enter();
    touch("T(Clone)");
    // A wrong answer leaves the number of right ones at 0, which is what makes the next question
    // start from an empty set.
    answer(false);
    engine_.runFor(3.1f);
    touch("O(Clone)");
    EXPECT_EQ(ParserXML::hashset.size(), 1u) << "no right answer yet: the asked set starts anew";
    // The set of texts starts with the question now open, so the four pads below bring it to five.
    std::set<std::string> asked{question()};
    answer(true);
    engine_.runFor(3.1f);
    // With T and one O used, these four leave only the second O of TORRINO, which is kept for the
    // sixth question.
    for (const char* pad : {"R(Clone)", "R(Clone)", "I(Clone)", "N(Clone)"}) {
        touch(pad);
        // insert() reports false for a text already in the set, which is a repeated question.
        EXPECT_TRUE(asked.insert(question()).second) << question() << " asked twice";
        answer(true);
        engine_.runFor(3.1f);
    }
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(ParserXML::hashset.size(), 5u);

    // All five questions are used up by now. The asked set must fall from 5 to 1, which shows that
    // it was emptied and then given the new question.
    touch("O(Clone)");
    EXPECT_TRUE(object("Canvas/Panel")->activeInHierarchy());
    EXPECT_EQ(ParserXML::hashset.size(), 1u) << "a new round of the castle's questions";
    EXPECT_TRUE(asked.contains(question()));
    EXPECT_EQ(pressAnswerButton(true), "");
}

TEST_F(DungeonQuizTest, ACastleWithNoQuestionsClosesThePanelAndGivesTheStickBack) {
    engine_.prefs().setString("Castello", "torella dei lombardi");
    enter();
    touch("T(Clone)");
    // With nothing to ask, the panel and the hold on the stick must both be undone; otherwise the
    // player would be left before an empty panel, unable to walk.
    EXPECT_FALSE(object("Canvas/Panel")->activeInHierarchy());
    EXPECT_FALSE(stick().suspended());
    EXPECT_TRUE(stick().imageShown());
    EXPECT_TRUE(ParserXML::hashset.empty());
    EXPECT_NE(object("T(Clone)"), nullptr) << "the pad stays where it is";
}

TEST_F(DungeonQuizTest, QuestionsWithAnOddNumberOfAnswersLeaveTheButtonsAsTheyAre) {
    // Sant'Angelo asks only questions of five answers and of one answer.
    engine_.prefs().setString("Castello", "sant'angelo dei lombardi");
    enter();
    touch("T(Clone)");
    // Either of the two may be drawn, so both texts are accepted; the checks that follow hold for
    // each.
    EXPECT_TRUE(question() == "Domanda lunga?" || question() == "Domanda sola?") << question();
    for (std::string_view name : quiz::kAnswerButtons) {
        GameObject* button = object("Canvas/Panel/" + std::string(name));
        EXPECT_EQ(quiz::labelOf(button)->text, "") << name;
        EXPECT_FALSE(button->getComponent<Image>()->enabled()) << name;
    }
    // Although it can't be answered by a button, the question has entered the asked set like the
    // others.
    EXPECT_EQ(ParserXML::hashset.size(), 1u) << "it counts as asked";
}

TEST_F(DungeonQuizTest, TwoQuestionsOfOneTextAreJudgedByTheFirst) {
    engine_.prefs().setString("Castello", "monteverde");
    enter();
    struct Case {
        const char* caption;
        bool right;
    };
    for (const Case& c : {Case{"Prima", true}, Case{"Seconda", false}}) {
        // A different pad for each case, since the first one has been used up by a right answer.
        touch(c.right ? "T(Clone)" : "O(Clone)");
        ASSERT_EQ(question(), "Domanda doppia?");
        answerWith(c.caption);
        engine_.runFrame();
        // The answer is judged by looking up the question's text, and the first question with that
        // text decides: "Prima" is right and "Seconda" wrong.
        EXPECT_EQ(object("Canvas")->getComponent<appoggio>()->GetRisposta_esito(), c.right)
            << c.caption;
        engine_.runFor(3.1f);
    }
}

TEST_F(DungeonQuizTest, AQuestionTextNotInTheBankOnlyEndsTheAnswers) {
    enter();
    touch("T(Clone)");
    // Loading and opening the question may already have logged sounds, so only a change from here
    // on counts.
    const std::size_t sounds = engine_.audioLog().size();
    GameObject& button = *object("Canvas/Panel/Risposta 1");
    // Called directly, as no button could send a text the bank doesn't know. The call returns the
    // number of hearts, which stays at 3 because nothing was judged.
    const int hearts = object("Canvas")->getComponent<appoggio>()->CheckAnswer(
        quiz::labelOf(&button)->text, "Una domanda che non c'è?", button);
    EXPECT_EQ(hearts, 3);
    EXPECT_EQ(ParserXML::vite_int, 3);
    EXPECT_EQ(ParserXML::cont_esatte, 0);
    EXPECT_EQ(engine_.audioLog().size(), sounds) << "no sound";
    // The buttons are switched off all the same, so the question can't be answered a second time.
    for (std::string_view name : quiz::kAnswerButtons)
        EXPECT_FALSE(
            object("Canvas/Panel/" + std::string(name))->getComponent<Button>()->interactable);
    EXPECT_NE(object("T(Clone)"), nullptr);
}

TEST_F(DungeonQuizTest, SoundsOfAnAnswer) {
    enter();
    touch("T(Clone)");
    answer(true);
    // The second pad is touched without waiting for the first question to close: a pending close
    // must not swallow the second answer or its sound.
    touch("O(Clone)");
    answer(false);
    // Has to stop the test when it fails: with fewer than two entries, size() - 2 would wrap
    // around to a huge index.
    ASSERT_GE(engine_.audioLog().size(), 2u);
    const auto& log = engine_.audioLog();
    EXPECT_EQ(log[log.size() - 2].clip, "right");
    EXPECT_EQ(log.back().clip, "wrong");
}

TEST_F(DungeonQuizTest, TheLettersLabelShrinksForLinesLongerThanEight) {
    struct Case {
        const char* solution;
        int fontSize;
    };
    // The two words sit on either side of the limit: eight letters keep size 64, nine drop to 50.
    for (const Case& c : {Case{"CASTELLO", 64}, Case{"FORTEZZAS", 50}}) {
        // Must come before enter(), because the builder reads the setup while the scene loads.
        setup_ = {c.solution, "Indovinello", c.solution};
        resetQuizState();
        engine_.destroy(object("Risposta_object"));  // a fresh enigma controller for each case
        engine_.runFrame();
        enter();
        // One letter is enough, as the line has its full length from the start, with dashes for
        // the letters still to be found. For CASTELLO the pad is "C(Clone)".
        touch(std::string(1, c.solution[0]) + "(Clone)");
        answer(true);
        EXPECT_EQ(quiz::labelAt("Canvas/DomandaFinale/Lettere")->fontSize, c.fontSize)
            << c.solution;
    }
}

TEST_F(DungeonQuizTest, TheLastLetterOpensTheEnigmaPanel) {
    setup_ = {"TRE", "Che cosa è?", "TRE"};
    // Set after the fixture's reset, which puts the timer to 0. The score below still reads 754.50
    // after more than six seconds of play, so nothing in this scene moves the timer on.
    MazeSpawner::Timer = 754.5f;
    enter();
    for (const char* pad : {"E(Clone)", "T(Clone)"}) {
        touch(pad);
        answer(true);
        engine_.runFor(3.1f);
    }
    // Two letters of three are found here, and the enigma must still be closed.
    EXPECT_FALSE(object("Canvas/Game Over")->activeInHierarchy());
    touch("R(Clone)");
    answer(true);

    // Letters join the line in the order they are won, E, T, R, and are not sorted into the
    // solution's TRE.
    EXPECT_EQ(ParserXML::GetAppoggio(), "ETR");
    EXPECT_TRUE(object("Canvas/Game Over")->activeInHierarchy());
    const Text& riddle = *quiz::labelAt("Canvas/Game Over/Text");
    EXPECT_EQ(riddle.text, "Che cosa è?\n");
    EXPECT_EQ(riddle.color, Color::black());
    EXPECT_EQ(quiz::labelAt("Canvas/Score/Text")->text, "754.50 Sec.");
    EXPECT_TRUE(object("Loading/ImageIT")->activeSelf());
    EXPECT_FALSE(object("Loading/ImageEN")->activeSelf());
    EXPECT_TRUE(object("Loading/Image (1)")->activeSelf());
    EXPECT_TRUE(object("Risposta_object")->getComponent<Risposta>()->finale);
    // Two separate switches hold the stick: the open question suspends it, and the enigma disables
    // it.
    EXPECT_TRUE(stick().suspended());
    EXPECT_FALSE(stick().enabled());

    // The question still closes 3 seconds later; the stick stays switched off.
    engine_.runFor(3.1f);
    EXPECT_FALSE(object("Canvas/Panel")->activeInHierarchy());
    // Closing the question lifts only its own suspension. If the stick were enabled here too, the
    // player could walk about behind the enigma.
    EXPECT_FALSE(stick().suspended());
    EXPECT_FALSE(stick().enabled());
}

TEST_F(DungeonQuizTest, EnteringWithNoHeartsTintsHeartOneRed) {
    // Has to come after the fixture's reset and before enter(), since the count is taken over into
    // ParserXML::vite_int as the scene starts.
    ClickRisposta::SetVite(0);
    enter();
    EXPECT_EQ(ParserXML::vite_int, 0);
    EXPECT_EQ(imageAt("Canvas/Vite/Button").color, Color::red());
    // The red tint is the only sign: the three hearts stay visible and the dead ones stay hidden.
    for (const char* heart :
         {"Canvas/Vite/Button", "Canvas/Vite/Button (1)", "Canvas/Vite/Button (2)"})
        EXPECT_TRUE(object(heart)->activeSelf()) << heart;
    for (const char* lost :
         {"Canvas/Vite/Cuoremorto1", "Canvas/Vite/Cuoremorto2", "Canvas/Vite/Cuoremorto3"})
        EXPECT_FALSE(object(lost)->activeSelf()) << lost;
}

TEST_F(DungeonQuizTest, TheAnswerCommandNeedsAnOpenQuestion) {
    enter();
    EXPECT_EQ(pressAnswerButton(true), "no question panel is open");
    touch("T(Clone)");
    answer(true);
    // The panel is still open at this point, so the reason differs from the one above: there is a
    // question, but its buttons no longer take an answer.
    EXPECT_EQ(pressAnswerButton(false), "no open answer is marked wrong") << "answers are judged";
}

TEST_F(DungeonQuizTest, ScreensKeepTheirElementsApartAndOnTheCanvas) {
    // On the stand-in and on the game's own dungeon, with whatever the other parts put on the
    // heads-up display beside the quiz.
    const SceneEntry* game = SceneRegistry::shared().find("Labirinto");
    ASSERT_NE(game, nullptr);
    engine_.scenes().add("Labirinto del gioco", 2, game->builder);
    for (const char* scene : {"Labirinto", "Labirinto del gioco"}) {
        // checkLayout() is shared by both scenes, so the trace adds the scene's name to any
        // failure inside it.
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine_.loadSceneNow(scene));
        checkLayout();
    }
}

// Compares rectangles in canvas units straight after loading. Each group lists what can be visible
// at the same time; elements of different groups may cover each other, because they aren't shown
// together.
void DungeonQuizTest::checkLayout() {
    const Rect screen{{0, 0}, kReferenceCanvasSize};
    // Strict comparisons let neighbours touch: a box that ends at x = 100 and one that begins at
    // 100 don't overlap.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // Here equal edges are allowed, so an element may lie flush with the border of its parent.
    auto inside = [](const Rect& outer, const Rect& inner) {
        return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
               inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
    };
    // What is on screen together, and the parts of each panel.
    std::vector<std::string> hud = {"Canvas/Vite", "Canvas/Risposte Esatte", "Canvas/Domanda",
                                    "Canvas/MobileJoystick", "Canvas/MobileJoystick_rotation"};
    // Only present in some of the scenes, so they are added when found instead of being required
    // like the rest of the display.
    for (const char* other : {"Canvas/Gear", "Canvas/Timer"}) {
        if (object(other)) hud.push_back(other);
    }
    struct Group {
        std::vector<std::string> paths;
        const char* parent;  ///< the elements lie inside it ("" for the screen)
    };
    const std::vector<Group> groups = {
        {{"Canvas/Panel", "Canvas/Risposta Sbagliata"}, ""},
        {{"Canvas/DomandaFinale", "Canvas/Pannello"}, ""},
        {{"Canvas/Game Over", "Canvas/Score"}, ""},
        {{"Canvas/Vite/Button", "Canvas/Vite/Button (1)", "Canvas/Vite/Button (2)"}, "Canvas/Vite"},
        {{"Canvas/Panel/Text", "Canvas/Panel/Risposta 1", "Canvas/Panel/Risposta 2",
          "Canvas/Panel/Risposta 3", "Canvas/Panel/Risposta 4"},
         "Canvas/Panel"},
        {{"Canvas/DomandaFinale/Domandona", "Canvas/DomandaFinale/Lettere"},
         "Canvas/DomandaFinale"},
        {{"Canvas/Game Over/Text", "Canvas/Game Over/Text1"}, "Canvas/Game Over"},
    };
    // What the other parts of the game's dungeon add to the panels.
    const std::vector<std::pair<std::string, std::string>> extras = {
        {"Canvas/Game Over", "Canvas/Game Over/Help"}};
    for (const Group& group : groups) {
        std::vector<std::string> paths = group.paths;
        const bool onScreen = std::string(group.parent).empty();
        // Panels shown on the whole screen are also checked against the heads-up display. With its
        // five fixed elements a group of two panels grows to 7 paths, or 21 pairs.
        if (onScreen) paths.insert(paths.end(), hud.begin(), hud.end());
        for (const auto& [parent, extra] : extras) {
            if (parent == group.parent && object(extra)) paths.push_back(extra);
        }
        const Rect outer = onScreen ? screen : uiRect(*object(group.parent));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_NE(object(paths[i]), nullptr) << paths[i];
            const Rect a = uiRect(*object(paths[i]));
            EXPECT_TRUE(inside(outer, a)) << paths[i] << " leaves " << group.parent;
            // Starting after i compares each pair once and never an element with itself.
            for (std::size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_FALSE(overlap(a, uiRect(*object(paths[j]))))
                    << paths[i] << " / " << paths[j];
        }
    }
}

TEST(ParserXMLLine, RestoringTheLineCountsItsLetters) {
    struct Case {
        const char* saved;
        int letters;
    };
    // Dashes stand for letters not yet found and don't count: "LAL-----" gives 3, eight dashes
    // give 0, and TORRE, with no dash, gives 5.
    for (const Case& c :
         {Case{"LAL-----", 3}, Case{"--------", 0}, Case{"", 0}, Case{"TORRE", 5}}) {
        ParserXML::cont_esatte = 0;
        // Filled on purpose, so the check below can tell that restoring a line forgets the
        // questions already asked.
        ParserXML::hashset = {1, 4};
        ParserXML::SetAppoggio(c.saved);
        EXPECT_EQ(ParserXML::cont_esatte, c.letters) << c.saved;
        EXPECT_EQ(ParserXML::GetAppoggio(), c.saved);
        EXPECT_TRUE(ParserXML::appoggio.has_value()) << "an empty line is a line";
        EXPECT_TRUE(ParserXML::hashset.empty());
    }
    // Without a line the getter gives the same empty text as for a stored empty line; only
    // has_value() tells the two apart.
    ParserXML::appoggio.reset();
    EXPECT_EQ(ParserXML::GetAppoggio(), "") << "no line reads as the empty text";
    ParserXML::cont_esatte = 0;
}

TEST(UpperCaseText, AccentedLettersToo) {
    struct Case {
        const char* text;
        const char* upper;
    };
    // The signs in the third case must stay as they are. In Latin-1 a small letter lies 32 above
    // its capital, but ÷ (247) minus 32 is × (215) and ß (223) minus 32 is ¿ (191), so a plain
    // subtraction over the whole range would spoil them.
    for (const Case& c : {Case{"perché è così", "PERCHÉ È COSÌ"},
                          Case{"Sant'Angelo dei Lombardi", "SANT'ANGELO DEI LOMBARDI"},
                          Case{"3 ÷ 1, ß", "3 ÷ 1, ß"}, Case{"", ""}})
        EXPECT_EQ(toUpperText(c.text), c.upper) << c.text;
}

}  // namespace
}  // namespace castelli
