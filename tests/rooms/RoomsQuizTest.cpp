// The rooms-level quiz: the victory text and its time, the level-2 time from the dungeon time,
// the final question and its judging, the back key.
#include "quiz/ParserLivello2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../platform/EngineFixture.h"
#include "navigation/Castles.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"
#include "quiz/QuestionBank.h"

namespace castelli {
namespace {

// Tests the closing quiz of the rooms in three stages. The text helpers are called directly, then
// a hand-built canvas shows how the stored time, the language and the scene name set the clock,
// and last the real rooms of Torella play right, wrong and unknown answers up to the scene change.
// The component keeps its time and running flag in static members, so both fixtures put them back
// at the end. In the last stage a question must be asked before the helpers that read the
// question, the answers or the right button mean anything.
TEST(RoomsQuiz, TheTimeIsCutToTenCharactersAfterRoundingToTheMillisecond) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The cut drops digits and does not round: 754.36 would end in 34.36 and keeps only 34.3.
    // Rounding to the millisecond comes first, so 59.9996 becomes a full minute, while 0.001
    // survives it and still shows a trailing ".0" that a true zero lacks. A day takes two
    // characters in front, which leaves 90061.5 no room for its fraction.
    const Case cases[] = {
        {754.0f, "00:12:34"},    {754.3f, "00:12:34.3"},    {754.36f, "00:12:34.3"},
        {0.0f, "00:00:00"},      {59.9996f, "00:01:00"},    {0.0004f, "00:00:00"},
        {3599.5f, "00:59:59.5"}, {86400.0f, "1.00:00:00"},  {90061.5f, "1.01:01:01"},
        {0.001f, "00:00:00.0"},  {36000.25f, "10:00:00.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParserLivello2::durationText(c.seconds), c.text) << c.seconds;
    // A time no castle takes still makes a text of at most ten characters.
    EXPECT_LE(ParserLivello2::durationText(1e30f).size(), 10u);
    EXPECT_EQ(ParserLivello2::durationText(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
}

TEST(RoomsQuiz, VictoryTextInTheStoredLanguage) {
    // The texts are compared character for character, spacing included.
    EXPECT_EQ(ParserLivello2::victoryText("EN", "torella dei lombardi", 754.3f),
              "Congratulations! \n You have passed the castleof torella dei lombardi in "
              "00:12:34.3 min Continue");
    EXPECT_EQ(ParserLivello2::victoryText("IT", "sant'angelo dei lombardi", 754.0f),
              "Complimenti! \n Hai superato il castello di sant'angelo dei lombardi in 00:12:34 "
              "min Continua");
    // Anything but "IT" is English.
    EXPECT_EQ(ParserLivello2::victoryText("", "bisaccia", 1.5f),
              "Congratulations! \n You have passed the castleof bisaccia in 00:00:01.5 min "
              "Continue");
}

/// A rooms scene named after a castle with just what the start of the level touches.
void buildStart(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<ParserLivello2>();
    GameObject& intro = scene.createObject("Canvas Intro2", &canvas);
    GameObject& panel = scene.createObject("Panel", &intro);
    // All begin hidden, so one found active later must have been switched on by the start of the
    // level.
    for (const char* name : {"Panel0IT", "Panel0EN", "Panel2IT", "Button"})
        scene.createObject(name, &panel).setActive(false);
    // The parent is hidden too, which lets a test tell a level start that did nothing from one
    // that opened the intro.
    panel.setActive(false);
    GameObject& option = scene.createObject("Option", &canvas);
    GameObject& button = scene.createObject("Approfondimenti", &option);
    // The two labels begin the opposite way round from what Italian needs, so the test sees both
    // of them change.
    scene.createObject("TextIT", &button).setActive(false);
    scene.createObject("TextEN", &button);
}

class RoomsStartTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        e().scenes().add("bisaccia", 0, buildStart);
        // Holds the same objects as the castle scene, so only the scene's name can make the
        // difference.
        e().scenes().add("Prova", 1, buildStart);
        e().scenes().add("Home", 2, [](Scene&) {});
        e().prefs().setString("Lingua", "IT");
        e().prefs().setString("Castello", "bisaccia");
    }
    void TearDown() override {
        ParserLivello2::Timer = 0.0f;
        ParserLivello2::bolean = false;
        EngineTest::TearDown();
    }
    // A path with no object counts as inactive, so false does not tell hidden from absent.
    bool active(std::string_view path) {
        GameObject* o = e().find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(RoomsStartTest, TheTimeGoesOnFromTheDungeonTime) {
    e().prefs().setString("tempo bisaccia", "754.3");
    ASSERT_TRUE(e().loadSceneNow("bisaccia"));
    EXPECT_TRUE(ParserLivello2::bolean);
    EXPECT_FLOAT_EQ(ParserLivello2::Timer, 754.3f);
    EXPECT_TRUE(active("Canvas/Canvas Intro2/Panel/Panel0IT"));
    EXPECT_FALSE(active("Canvas/Canvas Intro2/Panel/Panel0EN"));
    EXPECT_TRUE(active("Canvas/Canvas Intro2/Panel/Button"));
    EXPECT_TRUE(active("Canvas/Option/Approfondimenti/TextIT"));
    EXPECT_FALSE(active("Canvas/Option/Approfondimenti/TextEN"));
    // Fifty physics steps of 0.02 seconds.
    const std::int64_t steps = e().fixedStepCount();
    e().runFor(1.0f);
    // Counts the steps that really ran, so one step more or fewer at the edge of the second does
    // not matter. Fifty steps give 754.3 + 1.0 = 755.3.
    const auto ran = static_cast<float>(e().fixedStepCount() - steps);
    EXPECT_NEAR(ParserLivello2::Timer, 754.3f + 0.02f * ran, 1e-3f);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(RoomsStartTest, AMissingOrDamagedDungeonTimeStartsAtZero) {
    // The last value has a decimal comma: it is refused as a whole and not read as 12.
    for (const char* stored : {"", "dodici minuti", "12,5"}) {
        warnings_.clear();
        // A leftover time other than zero shows that the start really writes 0.
        ParserLivello2::Timer = 99.0f;
        e().prefs().setString("tempo bisaccia", stored);
        ASSERT_TRUE(e().loadSceneNow("bisaccia"));
        EXPECT_TRUE(ParserLivello2::bolean) << stored;
        EXPECT_FLOAT_EQ(ParserLivello2::Timer, 0.0f) << stored;
        ASSERT_FALSE(warnings_.empty()) << stored;
        EXPECT_NE(warnings_.back().find("starts at 0"), std::string::npos) << warnings_.back();
    }
}

TEST_F(RoomsStartTest, OutsideTheCastlesScenesTheTimeStaysStopped) {
    e().prefs().setString("tempo bisaccia", "10");
    // Begins as running, so the check proves that the start of the level stops the clock.
    ParserLivello2::bolean = true;
    ASSERT_TRUE(e().loadSceneNow("Prova"));
    EXPECT_FALSE(ParserLivello2::bolean);
    EXPECT_FALSE(active("Canvas/Canvas Intro2/Panel"));
}

TEST_F(RoomsStartTest, TheBackKeyGoesHomeMarkingNothing) {
    e().prefs().setString("tempo bisaccia", "10");
    ASSERT_TRUE(e().loadSceneNow("bisaccia"));
    e().input().queueKeyPress(Key::Escape);
    frames(2);
    EXPECT_EQ(e().activeSceneName(), "Home");
    // Leaving early must not store the "Finito" that a right answer writes for the castle.
    EXPECT_EQ(e().prefs().getString("bisaccia"), "");
}

/// The real rooms of Torella in English, with the shipped banks.
class FinalQuestionTest : public ::testing::Test {
  protected:
    FinalQuestionTest() : engine_(config()) {
        // The preferences must be in place before the scene loads, because the start of the level
        // reads them.
        engine_.prefs().setString("Lingua", "EN");
        engine_.prefs().setString("Castello", "torella dei lombardi");
        engine_.prefs().setString("tempo torella dei lombardi", "100");
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
        });
        EXPECT_TRUE(engine_.loadSceneNow("torella dei lombardi"));
        engine_.runFrame();
    }
    ~FinalQuestionTest() override {
        // The sink writes into warnings_, which is destroyed before engine_ as it is declared
        // after it. Without this line a warning logged while the engine shuts down would reach a
        // dead vector.
        setLogSink({});
        ParserLivello2::Timer = 0.0f;
        ParserLivello2::bolean = false;
        ParserXML::appoggio.reset();
    }
    static EngineConfig config() {
        EngineConfig c;
        c.persistentPrefs = false;
        return c;
    }
    ParserLivello2& quiz() { return *engine_.find("Canvas")->getComponent<ParserLivello2>(); }
    GameObject& enigma() { return *engine_.find("Canvas/Enigma"); }
    std::string question() { return enigma().child("Text")->getComponent<Text>()->text; }
    GameObject& button(int n) { return *enigma().child("Risposta " + std::to_string(n)); }
    std::string answer(int n) { return button(n).child("Text")->getComponent<Text>()->text; }
    /// The number (1 to 4) of the answer the bank marks right (`right`) or wrong.
    int find(bool right) {
        // Reads the bank again instead of asking the component, so the expected answer does not
        // depend on the code under test. The bank knows the castle by the short name "torella".
        const BankRead<Questions> read = LoadQuestions(kRoomsBank, "EN", "torella");
        for (const Questions& q : read.records) {
            if (q.domanda != question()) continue;
            for (int n = 1; n <= static_cast<int>(q.risposte.size()); ++n) {
                // The bank keys its verdicts by answer text, and at() throws if a button shows a
                // text that is not an answer to this question.
                if (q.correct.at(answer(n)) == right) return n;
            }
        }
        // Buttons count from 1, so 0 is free to mean that nothing matched.
        return 0;
    }
    void ask() {
        // Cleared here so that a test counts only the warnings from its own question onwards.
        warnings_.clear();
        enigma().setActive(true);
        quiz().GetDomanda();
    }

    Engine engine_;
    std::vector<std::string> warnings_;
};

TEST_F(FinalQuestionTest, AskingShowsTheAnswersAndMayAskTheSameAgain) {
    bool repeated = false;
    std::string last;
    for (int n = 0; n < 60; ++n) {
        ask();
        ASSERT_FALSE(question().empty());
        // The first round cannot count as a repeat, because last is still empty and the question
        // has just been checked not to be.
        repeated = repeated || question() == last;
        last = question();
    }
    EXPECT_TRUE(repeated);
    ASSERT_NE(find(true), 0);
    const Questions* shown = nullptr;
    for (const Questions& q : quiz().arrayquestions) {
        if (q.domanda == question()) shown = &q;
    }
    ASSERT_NE(shown, nullptr);
    for (int n = 1; n <= 4; ++n) {
        // A question may have fewer than four answers. With three, button 4 must be unclickable,
        // without its image and with an empty text.
        const bool used = n <= static_cast<int>(shown->risposte.size());
        EXPECT_EQ(button(n).getComponent<Button>()->interactable, used) << n;
        EXPECT_EQ(button(n).getComponent<Image>()->enabled(), used) << n;
        EXPECT_EQ(answer(n), used ? shown->risposte[static_cast<std::size_t>(n - 1)] : "") << n;
    }
}

TEST_F(FinalQuestionTest, ARightAnswerFinishesTheCastleAndGoesHome) {
    ask();
    const int right = find(true);
    ASSERT_NE(right, 0);
    // The enigma controller that came along from the dungeon.
    GameObject& controller = engine_.activeScene().createObject("Risposta_object");
    // Marked to survive scene changes, so its end after the return home must come from deliberate
    // removal.
    engine_.dontDestroyOnLoad(controller);
    // The object will be gone by the last checks; a ref can still be asked whether it is alive.
    const ObjectRef dungeonController = controller.ref();
    engine_.runFor(1.0f);
    // No frame runs between this reading and the answer, so the victory text must show exactly
    // this time.
    const float time = ParserLivello2::Timer;
    quiz().CheckAnswerLivello2(answer(right), question(), button(right));
    EXPECT_FALSE(ParserLivello2::bolean);
    EXPECT_EQ(button(right).getComponent<Image>()->color, Color::green());
    EXPECT_FALSE(enigma().activeSelf());
    EXPECT_EQ(engine_.prefs().getString("torella dei lombardi"), "Finito");
    GameObject* victory = engine_.find("Canvas/VittoriaEN");
    ASSERT_TRUE(victory && victory->activeInHierarchy());
    EXPECT_EQ(victory->child("Tempo Totale")->getComponent<Text>()->text,
              ParserLivello2::victoryText("EN", "torella dei lombardi", time));
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(button(n).getComponent<Button>()->interactable);
    ASSERT_FALSE(engine_.audioLog().empty());
    EXPECT_EQ(engine_.audioLog().back().clip, "victory");

    // The two runs stand on either side of five seconds: at 4.9 the rooms are still there with the
    // clock stopped, at 5.1 the home scene is active.
    engine_.runFor(4.9f);
    EXPECT_EQ(engine_.activeSceneName(), "torella dei lombardi");
    EXPECT_FLOAT_EQ(ParserLivello2::Timer, time);
    engine_.runFor(0.2f);
    EXPECT_EQ(engine_.activeSceneName(), "Home");
    EXPECT_FALSE(dungeonController.alive());
    // Present but empty differs from the unset state the fixture leaves behind.
    ASSERT_TRUE(ParserXML::appoggio.has_value());
    EXPECT_EQ(*ParserXML::appoggio, "");
}

TEST_F(FinalQuestionTest, AWrongAnswerStartsTheRoomsAgainFromTheDungeonTime) {
    ask();
    const int wrong = find(false);
    ASSERT_NE(wrong, 0);
    // Moves the clock to about 102, so the later return to 100 cannot be mistaken for a clock that
    // never ran.
    engine_.runFor(2.0f);
    quiz().CheckAnswerLivello2(answer(wrong), question(), button(wrong));
    EXPECT_EQ(button(wrong).getComponent<Image>()->color, Color::red());
    EXPECT_FALSE(enigma().activeSelf());
    EXPECT_TRUE(engine_.find("Canvas/Perso")->activeSelf());
    EXPECT_EQ(engine_.audioLog().back().clip, "wrong");
    EXPECT_TRUE(ParserLivello2::bolean);
    EXPECT_EQ(engine_.prefs().getString("torella dei lombardi"), "");

    // The reload comes about three seconds after the answer, which leaves the new scene roughly
    // 0.1 seconds to count. A clock that had simply gone on would stand near 105, far outside the
    // tolerance.
    engine_.runFor(3.1f);
    EXPECT_EQ(engine_.activeSceneName(), "torella dei lombardi");
    EXPECT_FALSE(engine_.find("Canvas/Perso")->activeSelf());
    EXPECT_NEAR(ParserLivello2::Timer, 100.0f, 0.2f);
    // Exactly one, so the reload neither loses this object nor leaves a second one behind.
    EXPECT_EQ(engine_.findAllByName("vera").size(), 1u);
}

TEST_F(FinalQuestionTest, AnAnswerToAnUnknownQuestionOnlyStopsTheButtons) {
    ask();
    const int right = find(true);
    // The answer is a right one, so the unknown question alone must keep the castle from being
    // finished.
    quiz().CheckAnswerLivello2(answer(right), "Una domanda che non c'è", button(right));
    EXPECT_TRUE(enigma().activeSelf());
    EXPECT_TRUE(ParserLivello2::bolean);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(button(n).getComponent<Button>()->interactable);
    EXPECT_FALSE(engine_.find("Canvas/Perso")->activeSelf());
    EXPECT_EQ(engine_.prefs().getString("torella dei lombardi"), "");
    ASSERT_EQ(warnings_.size(), 1u);
}

}  // namespace
}  // namespace castelli
