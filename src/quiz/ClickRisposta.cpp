/*
 * Carries a press on an answer button through judging to what follows it. risposta() takes the
 * answer and question as texts from the panel, since the text is the key into the question list,
 * and hands them to the appoggio component in the dungeon or to ParserLivello2 elsewhere. In the
 * dungeon, delayed calls then either close the panel or lead through Loose() to Restart(). The
 * hearts are static, so they outlast the scene's components. For scripts, pressAnswerButton()
 * picks a button by the same texts and queues a press on it.
 */
#include "quiz/ClickRisposta.h"

#include "navigation/Castles.h"
#include "navigation/MobileJoystick.h"
#include "navigation/Progress.h"
#include "navigation/Records.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "platform/script/ScriptHooks.h"
#include "quiz/ParserLivello2.h"
#include "quiz/ParserXML.h"
#include "quiz/QuestionBank.h"
#include "quiz/QuizScene.h"
#include "quiz/Spiegazioni.h"

namespace castelli {

// Shared by every instance and kept across scene loads. onSceneLoaded() draws the hearts from it,
// so it must hold the right count before the dungeon loads.
int ClickRisposta::vite = 0;
ObjectRef ClickRisposta::vite01;
ObjectRef ClickRisposta::vite02;
ObjectRef ClickRisposta::vite03;

namespace {

constexpr std::string_view kLog = "QUIZ";

/// Passes a rooms-scene answer to the rooms-level quiz on "Canvas".
void judgeInRooms(const std::string& answer, const std::string& question, GameObject& button) {
    GameObject* canvas = engine().find("Canvas");
    ParserLivello2* rooms = canvas ? canvas->getComponent<ParserLivello2>() : nullptr;
    if (!rooms) {
        logWarning(kLog, "no ParserLivello2 on Canvas: the answer is not judged");
        return;
    }
    rooms->CheckAnswerLivello2(answer, question, button);
    // What the game teaches after the final question, on the panel that follows it, and the
    // castle's mistakes and records.
    const std::string castello = progress::castello();
    // Questions are matched by their full text, and the first match ends the loop. With no match,
    // neither a mistake nor a finish is recorded.
    for (const Questions& q : rooms->arrayquestions) {
        if (q.domanda != question) continue;
        // An answer text absent from the map counts as wrong, the same as one marked false.
        const auto entry = q.correct.find(answer);
        const bool right = entry != q.correct.end() && entry->second;
        const std::string why = spiegazioni::judged(nullptr, q, answer, false);
        // The winning panel has one object per language, while the losing one is shared, so only
        // the first name takes the language code.
        GameObject* shown =
            engine().find(right ? "Canvas/Vittoria" + progress::languageCode() : "Canvas/Perso");
        GameObject* line = shown ? shown->child("Spiegazione") : nullptr;
        if (Text* text = line ? line->getComponent<Text>() : nullptr)
            text->text = spiegazioni::verdict(q, answer, why);
        if (!right) {
            // The two branches exclude each other: finish() is reached only on a right answer, and
            // the Record object appears only when it returns true.
            records::addRoomsMistake(castello);
        } else if (records::finish(castello, ParserLivello2::Timer)) {
            GameObject* record = shown ? shown->child("Record") : nullptr;
            if (record) record->setActive(true);
        }
        break;
    }
}

}  // namespace

void ClickRisposta::awake() {
    if (quiz::inDungeon()) {
        panel = engine().find(quiz::kDungeonPanel);
        Game_Over = engine().find("Canvas/Perso");
        setActive(Game_Over.get(), false);
        const std::array<ObjectRef, 3> hearts = quiz::findHearts();
        vite01 = hearts[0];
        vite02 = hearts[1];
        vite03 = hearts[2];
    } else {
        panel = engine().find(quiz::kRoomsPanel);
    }
    GameObject* questionPanel = panel.get();
    ObjectRef* buttons[4] = {&button1, &button2, &button3, &button4};
    // Slot i takes the child named by kAnswerButtons[i], so the two arrays must keep the same
    // order. A missing child leaves that reference empty.
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* button =
            questionPanel ? questionPanel->child(quiz::kAnswerButtons[i]) : nullptr;
        *buttons[i] = button;
        if (Image* image = quiz::imageOf(button)) image->setEnabled(false);
    }
    Joy1 = engine().find(quiz::kSticks[0]);
    Joy2 = engine().find(quiz::kSticks[1]);
    Analog1 = engine().find(quiz::kSticks[2]);
    Analog2 = engine().find(quiz::kSticks[3]);
    joystick = quiz::movementStick();
}

void ClickRisposta::onSceneLoaded(std::string_view sceneName) {
    spiegazioni::sceneLoaded(sceneName);
    if (sceneName != quiz::kDungeonScene) return;
    // Both conditions are needed: coming back with 2 hearts, or with 3 hearts and one right
    // answer, is a dungeon under way and keeps its mistakes.
    if (vite == 3 && ParserXML::cont_esatte == 0) {
        // A dungeon begun afresh: no mistakes yet, nothing to review.
        records::startCastle(progress::castello());
        spiegazioni::sceneLoaded("");
        spiegazioni::sceneLoaded(sceneName);
    }
    // Uses the heart references that awake() stored, then gives the parser the same count so that
    // both agree.
    quiz::drawHearts(vite, {vite01, vite02, vite03});
    ParserXML::SetVite(vite);
}

void ClickRisposta::risposta() {
    // All the answers are locked before judging, so a second press during the three-second wait
    // cannot cost another heart.
    for (ObjectRef ref : answerButtons()) {
        if (Button* b = quiz::buttonOf(ref.get())) b->interactable = false;
    }
    GameObject* questionPanel = panel.get();
    // The button is looked up on the panel by this object's own name, so the two names must match.
    GameObject* pressed = questionPanel ? questionPanel->child(gameObject().name()) : nullptr;
    if (!pressed) {
        logWarning(kLog, "answer button '" + gameObject().name() + "' is not on a question panel");
        return;
    }
    const Text* answerLabel = quiz::labelOf(pressed);
    GameObject* questionObject = questionPanel->child("Text");
    const Text* questionLabel = questionObject ? questionObject->getComponent<Text>() : nullptr;
    const std::string answer = answerLabel ? answerLabel->text : std::string();
    const std::string question = questionLabel ? questionLabel->text : std::string();

    if (!quiz::inDungeon()) {
        judgeInRooms(answer, question, *pressed);
        return;
    }

    GameObject* canvas = engine().find("Canvas");
    appoggio* quizComponent = canvas ? canvas->getComponent<appoggio>() : nullptr;
    if (!quizComponent) {
        logWarning(kLog, "no appoggio on Canvas: the answer is not judged");
        return;
    }
    // The returned count replaces the shared one. This call must come before GetRisposta_esito()
    // is read below, which tells how this answer went.
    vite = quizComponent->CheckAnswer(answer, question, *pressed);
    if (quizComponent->parser) {
        for (const Questions& q : quizComponent->parser->arrayquestions) {
            if (q.domanda != question) continue;
            spiegazioni::judged(questionPanel, q, answer, true);
            break;
        }
    }
    // The total is derived from the hearts rather than counted up: with 2 hearts left, 3 - 2 gives
    // 1 mistake.
    if (!quizComponent->GetRisposta_esito())
        records::setDungeonMistakes(progress::castello(), 3 - vite);
    // With no hearts left the question panel stays up until Loose() runs, and DoSomething() is not
    // scheduled, so play does not resume.
    if (vite == 0) {
        invoke("Loose", 3.0f);
        return;
    }
    if (!quizComponent->GetRisposta_esito()) {
        // Emptied first, so the list holds just the marks removed by this wrong answer.
        marks.clear();
        for (GameObject* mark : engine().findAllWithTag("Mark")) {
            marks.push_back(mark);
            engine().destroy(mark);
        }
        if (GameObject* lose = panel_lose.get()) {
            lose->setActive(true);
            setActive(lose->child("Text" + progress::languageCode()), true);
        }
    }
    invoke("DoSomething", 3.0f);
}

// Ends the pause after an answer and gives movement back. It serves right and wrong answers alike,
// so it also hides panel_lose when that was not shown.
void ClickRisposta::DoSomething() {
    spiegazioni::clear(panel.get());
    setActive(panel.get(), false);
    setActive(panel_lose.get(), false);
    if (MobileJoystick* stick = joystick.get()) stick->Resume();
    quiz::setSticksImageShown(true);
}

// Runs 3 seconds after the last heart goes. Restart() follows 4 seconds later, about 7 seconds
// after the press.
void ClickRisposta::Loose() {
    quiz::playSound(quiz::kGameOverSound);
    setActive(Game_Over.get(), true);
    invoke("Restart", 4.0f);
}

void ClickRisposta::Restart() {
    if (Rivedi::hold(*this, "Restart")) return;  // goes on when the review closes
    setActive(Game_Over.get(), false);
    engine().destroy(engine().find("Risposta_object"));
    // Static state survives a scene load, so it is cleared by hand. A zero cont_esatte is also
    // half of the test for a fresh dungeon in onSceneLoaded().
    ParserXML::appoggio.reset();
    ParserXML::cont_esatte = 0;
    engine().loadScene(0);
}

// The names given to invoke() above are spelled as they are here, so rename them together.
CASTELLI_REGISTER_COMPONENT(ClickRisposta, [](auto& ops) {
    ops.add("risposta", &ClickRisposta::risposta)
        .add("DoSomething", &ClickRisposta::DoSomething)
        .add("Loose", &ClickRisposta::Loose)
        .add("Restart", &ClickRisposta::Restart)
        .add("SetVite", [](ClickRisposta&, const OpArg& arg) {
            // An argument that does not convert to an integer leaves the hearts as they are.
            if (const std::optional<int> hearts = opArgToInt(arg)) ClickRisposta::SetVite(*hearts);
        });
});

CASTELLI_REGISTER_STATE("ClickRisposta.vite", [] { return nlohmann::json(ClickRisposta::vite); });

// ---- `answer right` / `answer wrong` in scripts ----

namespace {

/// The questions the open panel's question comes from: the dungeon quiz's last read, or the
/// rooms bank of the stored castle (banks read the same at every read).
std::vector<Questions> openQuestions(bool dungeon) {
    if (dungeon) {
        GameObject* canvas = engine().find("Canvas");
        const appoggio* quizComponent = canvas ? canvas->getComponent<appoggio>() : nullptr;
        if (quizComponent && quizComponent->parser) return quizComponent->parser->arrayquestions;
        return {};
    }
    const Castle* castle = castleBySceneName(progress::castello());
    if (!castle) return {};
    BankRead<Questions> read = LoadQuestions(kRoomsBank, progress::languageCode(), castle->bankTag);
    // A failed read gives an empty list, which the caller reports as a question not in the bank.
    return read.ok() ? std::move(read.records) : std::vector<Questions>{};
}

}  // namespace

// Returns an empty string once a press is queued, otherwise the reason why none was.
std::string pressAnswerButton(bool right) {
    const bool dungeon = quiz::inDungeon();
    GameObject* questionPanel = engine().find(dungeon ? quiz::kDungeonPanel : quiz::kRoomsPanel);
    if (!questionPanel || !questionPanel->activeInHierarchy()) return "no question panel is open";
    GameObject* questionObject = questionPanel->child("Text");
    const Text* questionLabel = questionObject ? questionObject->getComponent<Text>() : nullptr;
    if (!questionLabel) return "the question panel has no question label";

    const std::vector<Questions> questions = openQuestions(dungeon);
    // Points into the local list above, which must therefore stay alive and unchanged until the
    // end of the function.
    const Questions* open = nullptr;
    for (const Questions& q : questions) {
        if (q.domanda == questionLabel->text) {
            open = &q;
            break;
        }
    }
    if (!open)
        return "the question on the panel is not in the bank: \"" + questionLabel->text + "\"";

    for (std::string_view name : quiz::kAnswerButtons) {
        GameObject* button = questionPanel->child(name);
        const Button* b = quiz::buttonOf(button);
        const Text* label = quiz::labelOf(button);
        if (!b || !label || !b->interactable || !button->activeInHierarchy()) continue;
        const auto entry = open->correct.find(label->text);
        const bool marked = entry != open->correct.end() && entry->second;
        // Takes the first open button whose mark fits. If only the second of four answers is
        // right, `answer right` picks the second and `answer wrong` the first.
        if (marked != right) continue;
        // From here a failure ends the search: the reason is returned and later buttons that would
        // also fit are not tried.
        if (std::string why = whyNotPressable(*button); !why.empty())
            return std::string(name) + " " + why;
        const glm::vec2 centre = uiRect(*button).center();
        // Hit-tests the button's centre, so an element lying over it is reported instead of being
        // pressed through.
        if (engine().ui().buttonAt(centre) != b) return std::string(name) + " is covered";
        // The press goes through the input queue rather than straight to risposta(), so the answer
        // has not been judged yet when this returns.
        engine().input().queueButtonPress(button->ref());
        return {};
    }
    return right ? "no open answer is marked right" : "no open answer is marked wrong";
}

namespace {
// Installs the handler during static initialisation. The comma expression exists to give the
// constant a value.
[[maybe_unused]] const bool answerHookSet = (setAnswerHandler(pressAnswerButton), true);
}  // namespace

}  // namespace castelli
