/*
 * Runs the last quiz of a castle: its time, question, judgement and the way out of the scene.
 * Loading a castle scene sets Timer and starts it, and fixedUpdate adds to it while bolean is
 * true. GetDomanda fills arrayquestions and the buttons; CheckAnswerLivello2 judges against that
 * same list, so it needs an earlier GetDomanda. A judged answer schedules Home or Restart, which
 * leave the scene unless Rivedi::hold keeps them back. panel, Timer and bolean are static and
 * outlast the component.
 */
#include "quiz/ParserLivello2.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"
#include "quiz/QuizScene.h"
#include "quiz/Spiegazioni.h"

namespace castelli {

ObjectRef ParserLivello2::panel;
float ParserLivello2::Timer = 0.0f;
bool ParserLivello2::bolean = false;

namespace {

constexpr std::string_view kLog = "ROOMS QUIZ";

/// Durations beyond this many milliseconds (about 285 000 years) are written as this one, so a
/// damaged stored time cannot overflow the arithmetic.
constexpr double kLongestMilliseconds = 9.0e15;

// Does nothing when the object is gone or carries no Text, so callers need not check the label
// first.
void setLabelText(ObjectRef label, const std::string& text) {
    if (GameObject* object = label.get()) {
        if (Text* t = object->getComponent<Text>()) t->text = text;
    }
}

// Pads to two digits but does not cut longer numbers; the callers pass remainders below 60, so the
// buffer has room to spare.
std::string twoDigits(long long value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02lld", value);
    return buffer;
}

}  // namespace

void ParserLivello2::awake() {
    // The flag is static and may still be true from an earlier scene; clearing it keeps Timer from
    // running before startLevel has given it a start value.
    bolean = false;
}

void ParserLivello2::onSceneLoaded(std::string_view sceneName) {
    if (isCastleScene(sceneName)) startLevel(sceneName);
}

void ParserLivello2::startLevel(std::string_view sceneName) {
    if (const std::optional<float> start = progress::levelTime(sceneName)) {
        Timer = *start;
    } else {
        // A rooms scene reached without a solved dungeon has no dungeon time to add to.
        logWarning(kLog, "no dungeon time stored for '" + std::string(sceneName) +
                             "': the level-2 time starts at 0");
        Timer = 0.0f;
    }
    // Set once Timer has its base, so the rooms add to the dungeon time: 120 s stored and 30 s of
    // game clock here make 150.
    bolean = true;

    Engine& e = engine();
    const std::string code = progress::languageCode();
    GameObject* intro = e.find("Canvas/Canvas Intro2/Panel");
    setActive(intro, true);
    // The page's name is introPanel followed by the language code. For a stored castle that is not
    // in the table no page is switched on, but the button below still is.
    if (const castelli::Castle* castle = castleBySceneName(progress::castello()))
        setActive(childOf(intro, std::string(castle->introPanel) + code), true);
    setActive(childOf(intro, "Button"), true);

    const bool italian = code == kItalian;
    GameObject* option = e.find("Canvas/Option/Approfondimenti");
    setActive(childOf(option, "TextIT"), italian);
    setActive(childOf(option, "TextEN"), !italian);
}

void ParserLivello2::update(float /*dt*/) {
    // The back key is read each physics step; a frame too short for a step would miss it, so
    // it is read here too once the frame's steps are over.
    readBackKey();
}

void ParserLivello2::fixedUpdate(float dt) {
    readBackKey();
    if (bolean) Timer += gameClockIncrement(dt);
}

void ParserLivello2::readBackKey() {
    // Several physics steps and the update can see the same key press within one frame. The stored
    // frame number lets only the first of them load the scene.
    if (!backKeyDown() || backHandledFrame_ == engine().frameCount()) return;
    backHandledFrame_ = engine().frameCount();
    engine().loadScene(kHomeScene);
}

// Looks everything up anew, because both asking and judging rely on these references. The two
// tables run in step: entry i of each belongs to the same answer button, so button1 and risposta1
// stay a pair.
void ParserLivello2::findQuestionPanel() {
    GameObject* questionPanel = engine().find(quiz::kRoomsPanel);
    panel = questionPanel;
    testo = childOf(questionPanel, "Text");
    ObjectRef* buttons[4] = {&button1, &button2, &button3, &button4};
    ObjectRef* labels[4] = {&risposta1, &risposta2, &risposta3, &risposta4};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* button = childOf(questionPanel, quiz::kAnswerButtons[i]);
        *buttons[i] = button;
        *labels[i] = childOf(button, "Text");
    }
}

void ParserLivello2::GetDomanda() {
    findQuestionPanel();

    const std::string code = progress::languageCode();
    // A castle that is not in the table leaves the tag of the previous read in place.
    if (const castelli::Castle* castle = castleBySceneName(progress::castello()))
        Castle = std::string(castle->bankTag);
    BankRead<Questions> read = LoadQuestions(kRoomsBank, code, Castle);
    // A failed read keeps the questions of an earlier one. The list is empty below only after a
    // good read without records, or when no read has succeeded yet.
    if (read.ok()) arrayquestions = std::move(read.records);

    if (arrayquestions.empty()) {
        // Nothing to ask: the panel closes, and the key stays there to be touched again.
        logWarning(kLog, "castle '" + Castle + "' has no final question: none is asked");
        setActive(panel.get(), false);
        return;
    }
    const int n = static_cast<int>(arrayquestions.size());
    // The draw is used directly as an index, so it must lie in 0 to n - 1. The reference points
    // into arrayquestions and holds only until the next read replaces that list.
    const Questions& chosen =
        arrayquestions[static_cast<std::size_t>(Random::shared().range(0, n))];
    setLabelText(testo, chosen.domanda);

    const std::size_t answers = chosen.risposte.size();
    // By now the question text is already on the panel; only the buttons and their captions are
    // left alone.
    if (answers < 2 || answers > 4) {
        logWarning(kLog, "a final question of '" + Castle + "' has " + std::to_string(answers) +
                             " answers: the answer buttons stay as they are");
        return;
    }
    const std::array<ObjectRef, 4> buttons{button1, button2, button3, button4};
    const std::array<ObjectRef, 4> labels{risposta1, risposta2, risposta3, risposta4};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* button = buttons[i].get();
        Image* image = quiz::imageOf(button);
        Button* b = quiz::buttonOf(button);
        // With 3 answers, i = 0, 1 and 2 get a caption and a white, pressable button, while i = 3
        // loses picture, press and caption. White also removes the green or red of an earlier
        // judgement.
        const bool used = i < answers;
        if (image) {
            image->setEnabled(used);
            if (used) image->color = Color::white();
        }
        if (b) b->interactable = used;
        setLabelText(labels[i], used ? chosen.risposte[i] : std::string());
    }
}

void ParserLivello2::CheckAnswerLivello2(const std::string& risposta, const std::string& domanda,
                                         GameObject& button) {
    Engine& e = engine();
    if (GameObject* audio = e.find("Audio")) {
        // The sounds are told apart by their position on the object alone, so the order of its
        // AudioSource components matters.
        const std::vector<AudioSource*> sources = audio->getComponents<AudioSource>();
        win = sources.size() > 0 ? sources[0] : nullptr;
        loose = sources.size() > 1 ? sources[1] : nullptr;
    }
    findQuestionPanel();

    const Questions* judged = nullptr;
    for (const Questions& q : arrayquestions) {
        // The question is recognised by its text, so the caller must pass the bank's exact
        // wording. Of two questions with equal text the first is judged.
        if (q.domanda == domanda) {
            judged = &q;
            break;
        }
    }
    if (!judged) {
        logWarning(kLog, "the question on the panel is not among the castle's final questions");
    } else {
        const std::string code = progress::languageCode();
        const std::string castello = progress::castello();
        const auto entry = judged->correct.find(risposta);
        // An answer text that is missing from the map counts as wrong, just like one marked false.
        if (entry != judged->correct.end() && entry->second) {
            if (AudioSource* sound = win.get()) sound->play();
            if (Image* image = quiz::imageOf(&button)) image->color = Color::green();
            // Timer keeps its value from here on, so the total shown covers the time up to this
            // answer and not the wait before Home.
            bolean = false;
            GameObject* victory = e.find("Canvas/Vittoria" + code);
            setActive(victory, true);
            if (Text* total = quiz::labelOf(childOf(victory, "Tempo Totale")))
                total->text = victoryText(code, castello, Timer);
            e.prefs().setString(castello, progress::kFinished);
            setActive(panel.get(), false);
            // The method is named by a string here, in the Restart call below and in Rivedi::hold,
            // so the compiler will not notice if a renamed method leaves one of them behind.
            invoke("Home", kHomeDelay);
        } else {
            if (Image* image = quiz::imageOf(&button)) image->color = Color::red();
            if (AudioSource* sound = loose.get()) sound->play();
            setActive(panel.get(), false);
            setActive(e.find("Canvas/Perso"), true);
            invoke("Restart", kRestartDelay);
        }
    }
    // Locks the four buttons so that a second press cannot judge again while the delayed call is
    // pending. It needs the references that findQuestionPanel filled above.
    for (ObjectRef ref : {button1, button2, button3, button4}) {
        if (Button* b = quiz::buttonOf(ref.get())) b->interactable = false;
    }
}

void ParserLivello2::Restart() {
    if (Rivedi::hold(*this, "Restart")) return;  // goes on when the review closes
    setActive(engine().find("Canvas/Perso"), false);
    engine().loadScene(progress::castello());
}

void ParserLivello2::Home() {
    if (Rivedi::hold(*this, "Home")) return;
    Engine& e = engine();
    e.destroy(e.find("Risposta_object"));
    setActive(e.find("Canvas/Vittoria" + progress::languageCode()), false);
    ParserXML::SetAppoggio("");
    e.loadScene(kHomeScene);
}

std::string ParserLivello2::victoryText(std::string_view lingua, std::string_view castello,
                                        float seconds) {
    // Only the Italian code selects the Italian text; any other code gets the English one.
    const bool italian = lingua == kItalian;
    std::string text = italian ? "Complimenti! \n Hai superato il castello di "
                               : "Congratulations! \n You have passed the castleof ";
    text += castello;
    text += " in ";
    text += durationText(seconds);
    text += italian ? " min Continua" : " min Continue";
    return text;
}

// For 90061.5 s the count is 90061500 ms: 1 day, 25 % 24 = 1 hour, 1 minute, 1 second and 500 ms.
// That builds "1.01:01:01.5000000", and the cut to 10 characters leaves "1.01:01:01", without the
// fraction.
std::string ParserLivello2::durationText(float seconds) {
    // NaN and infinity count as 0. The limit that follows keeps the sign, so the cast to long long
    // stays in range and the negation below cannot overflow.
    double milliseconds = std::isfinite(seconds) ? std::round(double(seconds) * 1000.0) : 0.0;
    if (std::fabs(milliseconds) > kLongestMilliseconds)
        milliseconds = std::copysign(kLongestMilliseconds, milliseconds);
    long long ms = static_cast<long long>(milliseconds);
    std::string text;
    if (ms < 0) {
        text = "-";
        ms = -ms;
    }
    const long long days = ms / 86'400'000;
    if (days > 0) text += std::to_string(days) + ".";
    text += twoDigits(ms / 3'600'000 % 24) + ":" + twoDigits(ms / 60'000 % 60) + ":" +
            twoDigits(ms / 1000 % 60);
    if (const long long fraction = ms % 1000; fraction != 0) {
        char buffer[16];
        // Three padded digits come before the four zeros, so 5 ms is written ".0050000" and not
        // ".50000".
        std::snprintf(buffer, sizeof buffer, ".%03lld0000", fraction);
        text += buffer;
    }
    return text.substr(0, 10);
}

CASTELLI_REGISTER_COMPONENT(ParserLivello2, [](auto& ops) {
    ops.add("GetDomanda", &ParserLivello2::GetDomanda)
        .add("Restart", &ParserLivello2::Restart)
        .add("Home", &ParserLivello2::Home);
});

CASTELLI_REGISTER_STATE("ParserLivello2.Timer",
                        [] { return nlohmann::json(ParserLivello2::Timer); });
CASTELLI_REGISTER_STATE("ParserLivello2.bolean",
                        [] { return nlohmann::json(ParserLivello2::bolean); });

}  // namespace castelli
