/*
 * Asks and judges the dungeon's questions and keeps the letters won. A pad given to
 * appoggio::GetDomanda goes on to the ParserXML that awake built in the dungeon; getDomanda
 * remembers it and shows a question, and CheckAnswer takes the letter from that pad, so the two
 * must run in this order. Hearts, count, letters line and asked questions are static references
 * into levelState(), so they outlast a ParserXML. When the count reaches the maze's number of
 * letters, CheckAnswer calls win, which opens the enigma board.
 */
#include "quiz/ParserXML.h"

#include <algorithm>
#include <cstdio>

#include "navigation/Castles.h"
#include "navigation/LevelState.h"
#include "navigation/MobileJoystick.h"
#include "navigation/Progress.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/ClickRisposta.h"
#include "quiz/QuizScene.h"

namespace castelli {

// These four are aliases, bound once during static initialisation: a write here changes the level
// state itself. levelState() must therefore work that early and keep returning an object that
// stays in place; a reset has to assign its fields, not replace the object.
int& ParserXML::vite_int = levelState().vite_int;
int& ParserXML::cont_esatte = levelState().cont_esatte;
// Inside ParserXML the name appoggio means this string; outside it is the component class defined
// further down. Dashes stand for letters not yet won, and an empty optional means there is no line
// at all.
std::optional<std::string>& ParserXML::appoggio = levelState().appoggio;
std::set<int>& ParserXML::hashset = levelState().hashset;
ObjectRef ParserXML::panel;
ObjectRef ParserXML::Game_Over;
ObjectRef ParserXML::vite01;
ObjectRef ParserXML::vite02;
ObjectRef ParserXML::vite03;

namespace {

constexpr std::string_view kLog = "QUIZ";

/// An answer button made ready for one answer: picture shown, white, pressable, captioned.
void showAnswer(GameObject* button, const std::string& text) {
    if (!button) return;
    if (Image* image = quiz::imageOf(button)) {
        image->setEnabled(true);
        // White clears the green or red that CheckAnswer left on the button.
        image->color = Color::white();
    }
    if (Button* b = quiz::buttonOf(button)) b->interactable = true;
    if (Text* label = quiz::labelOf(button)) label->text = text;
}

/// An answer button a question does not use: no caption, not pressable, no picture.
void hideAnswer(GameObject* button) {
    if (!button) return;
    if (Text* label = quiz::labelOf(button)) label->text.clear();
    if (Button* b = quiz::buttonOf(button)) b->interactable = false;
    if (Image* image = quiz::imageOf(button)) image->setEnabled(false);
}

// Slot i belongs to answer i. A missing panel gives four null pointers, so callers can loop over
// the result without checking the panel first.
std::array<GameObject*, 4> answerButtons(GameObject* questionPanel) {
    std::array<GameObject*, 4> buttons{};
    if (!questionPanel) return buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = questionPanel->child(quiz::kAnswerButtons[i]);
    return buttons;
}

void setAnswersInteractable(GameObject* questionPanel, bool interactable) {
    for (GameObject* button : answerButtons(questionPanel)) {
        if (Button* b = quiz::buttonOf(button)) b->interactable = interactable;
    }
}

/// The text of a float with exactly two decimals ("F2").
std::string twoDecimals(float value) {
    // Large enough for any float: the biggest has 39 digits before the point, to which a sign, the
    // point, two decimals and the end mark are added.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

}  // namespace

// ---- the engine ----

ParserXML::ParserXML() {
    // The hearts are drawn when the dungeon has finished loading (ClickRisposta), once the save
    // has settled the level's count; here the count is only taken over.
    const std::array<ObjectRef, 3> hearts = quiz::findHearts();
    // The heart references are static, so a new ParserXML replaces the ones found by the instance
    // before it.
    vite01 = hearts[0];
    vite02 = hearts[1];
    vite03 = hearts[2];
    vite_int = ClickRisposta::GetVite();
}

void ParserXML::getDomanda(GameObject& Obj) {
    // CheckAnswer later reads the letter from this pad and destroys it, so the pad must be stored
    // before an answer can be judged.
    Obj_tmp = Obj.ref();
    quiz::setSticksImageShown(false);

    GameObject* questionPanel = engine().find(quiz::kDungeonPanel);
    panel = questionPanel;
    Text* question = quiz::labelOf(questionPanel);
    const std::array<GameObject*, 4> buttons = answerButtons(questionPanel);

    if (cont_esatte == 0) {
        // Until the first right answer every question starts a fresh line and a fresh draw.
        const LevelEnigma* enigma = levelEnigma();
        // One dash for each character of the solution: six characters give "------". Without an
        // enigma the line is empty, and a letter won later finds no place in it.
        appoggio = std::string(enigma ? enigma->solution().size() : 0, '-');
        hashset.clear();
    }

    const std::string code = progress::languageCode();
    if (const castelli::Castle* castle = castleBySceneName(progress::castello()))
        Castle = std::string(castle->bankTag);
    BankRead<Questions> read = LoadQuestions(kDungeonBank, code, Castle);
    // A failed read keeps the questions of an earlier one, so the pad can still ask from those.
    if (read.ok()) arrayquestions = std::move(read.records);

    const int n = static_cast<int>(arrayquestions.size());
    if (n == 0) {
        // Nothing to ask: the panel closes and the stick is given back, so the player can walk on.
        logWarning(kLog, "castle '" + Castle + "' has no questions: the pad asks none");
        setActive(questionPanel, false);
        if (MobileJoystick* stick = quiz::movementStick()) stick->Resume();
        quiz::setSticksImageShown(true);
        return;
    }
    // Counts only the stored indices from 0 to n - 1, since the set may hold others from a longer
    // list. With n = 5 and {0, 2, 7} the result is 2, so three questions are still free.
    const auto asked =
        static_cast<int>(std::distance(hashset.lower_bound(0), hashset.lower_bound(n)));
    if (asked >= n) {
        // Every question has been asked: a new round starts, so a pad always asks one.
        logDebug(kLog, "every question asked: a new round of questions starts");
        // The question asked last is forgotten too, so it may be the first one drawn in the new
        // round.
        hashset.clear();
    }
    int b = 0;
    // Draws again until an index is new. The check above leaves at least one free index; without
    // it this loop would never end once all n had been asked.
    do {
        b = Random::shared().range(0, n);
    } while (hashset.contains(b));

    const Questions& chosen = arrayquestions[static_cast<std::size_t>(b)];
    if (question) question->text = chosen.domanda;
    const std::size_t answers = chosen.risposte.size();
    if (answers >= 2 && answers <= 4) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (i < answers)
                showAnswer(buttons[i], chosen.risposte[i]);
            else
                hideAnswer(buttons[i]);
        }
    } else {
        logWarning(kLog, "question " + std::to_string(b) + " of '" + Castle + "' has " +
                             std::to_string(answers) +
                             " answers: the answer buttons stay as they are");
    }
    // Recorded even when the answers could not be shown, so a question with an unusable number of
    // answers does not come up again in the same round.
    hashset.insert(b);
    logDebug(kLog, "question " + std::to_string(b) + " asked for pad '" + Obj.name() + "'");
}

int ParserXML::CheckAnswer(const std::string& risposta, const std::string& domanda,
                           GameObject& button) {
    GameObject* questionPanel = engine().find(quiz::kDungeonPanel);
    Text* letters = quiz::labelAt("Canvas/DomandaFinale/Lettere");
    Text* rightAnswers = quiz::labelAt("Canvas/Risposte Esatte/Text");
    LevelPads* maze = levelPads();

    const Questions* judged = nullptr;
    for (const Questions& q : arrayquestions) {
        // Matched by text, as the press brings only the wording shown; of two equal texts the
        // first is judged.
        if (q.domanda == domanda) {
            judged = &q;
            break;
        }
    }

    if (judged) {
        GameObject* pad = Obj_tmp.get();
        // The pad's letter is the first character of its name. A pad that is gone or has no name
        // gives '\0', which both branches below treat as no letter.
        const char letter = pad && !pad->name().empty() ? pad->name().front() : '\0';
        const auto entry = judged->correct.find(risposta);
        if (entry != judged->correct.end() && entry->second) {
            quiz::playSound(quiz::kRightSound);
            Risposta_esito = true;
            // Letters fill the line from the left in the order they are won, whatever their place
            // in the solution. With "AB----" and a count of 2, a pad whose name starts with C
            // gives "ABC---". The letter is written before the count rises, because the old count
            // is its index.
            if (appoggio && cont_esatte >= 0 && cont_esatte < static_cast<int>(appoggio->size()) &&
                letter != '\0') {
                (*appoggio)[static_cast<std::size_t>(cont_esatte)] = letter;
            } else {
                logWarning(kLog, "the won letter has no place in the letters line");
            }
            if (letters) {
                if (appoggio && appoggio->size() > 8) letters->fontSize = 50;
                letters->text = GetAppoggio();
            }
            ++cont_esatte;
            if (Image* image = quiz::imageOf(&button)) image->color = Color::green();
            // The letter has been copied out already, so nothing below needs the pad any more.
            engine().destroy(pad);
            if (maze) {
                const int toFind = maze->lettersToFind();
                if (rightAnswers)
                    rightAnswers->text = std::to_string(cont_esatte) + "/" + std::to_string(toFind);
                // Compared after the increment: with 6 letters to find, the sixth right answer
                // takes the count from 5 to 6 and opens the board. The test is for equality, so a
                // count already past the target does not open it again.
                if (cont_esatte == toFind) win();
            } else {
                logWarning(kLog, "no maze builder: the letters to find are unknown");
            }
        } else {
            quiz::playSound(quiz::kWrongSound);
            Risposta_esito = false;
            if (Image* image = quiz::imageOf(&button)) image->color = Color::red();
            --vite_int;
            // The heart the count just dropped below is the one lost: 2 loses heart 3, 0 heart 1.
            if (vite_int >= 0 && vite_int <= 2) {
                const ObjectRef hearts[3] = {vite01, vite02, vite03};
                quiz::markHeartLost(hearts[vite_int].get(), vite_int + 1);
            }
            if (maze && letter != '\0')
                maze->movePad(letter);
            else
                logWarning(kLog, "no maze builder or pad: the letter is not placed again");
            engine().destroy(pad);
        }
    } else {
        logWarning(kLog, "the question on the panel is not among the castle's questions");
    }

    // Blocks a second press on the judged question; showAnswer makes the buttons pressable again
    // for the next one.
    setAnswersInteractable(questionPanel, false);
    // The caller learns only the hearts left from this value; right or wrong is in Risposta_esito.
    // A question that was not found leaves the count as it was.
    return vite_int;
}

void ParserXML::win() {
    const std::string line = GetAppoggio();
    const std::string code = progress::languageCode();
    if (GameObject* loading = engine().find("Loading")) {
        setActive(loading->child("Image" + code), true);
        setActive(loading->child("Image (1)"), true);
    }
    LevelEnigma* enigma = levelEnigma();
    GameObject* enigmaPanel = engine().find("Canvas/Game Over");
    Game_Over = enigmaPanel;
    if (GameObject* text = enigmaPanel ? enigmaPanel->child("Text") : nullptr) {
        if (Text* label = text->getComponent<Text>()) {
            label->text = (enigma ? enigma->riddle() : std::string()) + "\n";
            label->color = Color::black();
        }
    }
    if (Text* time = quiz::labelAt("Canvas/Score/Text"))
        time->text = twoDecimals(levelState().Timer) + " Sec.";
    setActive(enigmaPanel, true);
    if (enigma) {
        // The board receives the line as it stands, with the letters in the order they were won.
        enigma->openBoard(line);
    } else {
        logWarning(kLog, "no enigma controller: the enigma board is not built");
    }
    // The board takes over from walking, so the stick is both suspended and disabled.
    if (MobileJoystick* stick = quiz::movementStick()) {
        stick->Suspend();
        stick->setEnabled(false);
    }
}

std::string ParserXML::GetAppoggio() {
    // Hands out a copy, and an absent line reads as an empty one; callers that must tell the two
    // apart have to look at the optional.
    return appoggio ? *appoggio : std::string();
}

// Counts from the line itself, so "AB--" gives 2. This can be less than cont_esatte, which also
// rises when a won letter had no place in the line.
int ParserXML::lettersWon() {
    if (!appoggio) return 0;
    return static_cast<int>(
        std::count_if(appoggio->begin(), appoggio->end(), [](char c) { return c != '-'; }));
}

void ParserXML::SetAppoggio(const std::string& appoggioload) {
    appoggio = appoggioload;
    for (char c : appoggioload) {
        // Adds to the present count instead of setting it: "AB--" raises cont_esatte by 2 from
        // whatever it held.
        if (c != '-') ++cont_esatte;
    }
    // The new line comes with a fresh draw, in which every question may be asked again.
    hashset.clear();
}

// ---- the component on "Canvas" ----

void appoggio::awake() {
    // Elsewhere parser stays null, which is why the methods that use it test it first.
    if (quiz::inDungeon()) parser = std::make_unique<ParserXML>();
}

void appoggio::GetDomanda(GameObject& obj) {
    if (!parser) {
        logWarning(kLog, "appoggio outside the dungeon: no question is asked");
        return;
    }
    parser->getDomanda(obj);
}

int appoggio::CheckAnswer(const std::string& risposta, const std::string& domanda,
                          GameObject& button) {
    if (!parser) {
        logWarning(kLog, "appoggio outside the dungeon: the answer is not judged");
        return ParserXML::vite_int;
    }
    const int hearts = parser->CheckAnswer(risposta, domanda, button);
    // Copied to the component so that the outcome can be read there, without access to the private
    // parser.
    Risposta_esito = parser->GetRisposta_esito();
    return hearts;
}

void appoggio::win() {
    if (!parser) {
        logWarning(kLog, "appoggio outside the dungeon: the enigma board is not opened");
        return;
    }
    parser->win();
}

void appoggio::Restart() {
    engine().loadScene(quiz::kDungeonScene);
    // Leaves the line absent, not empty: until it is written again, GetAppoggio gives an empty
    // string and letters() reports null.
    ParserXML::appoggio.reset();
}

namespace {

/// `GetDomanda` from a button binding or a script: the argument is the pad's path or name.
void getDomandaByPath(appoggio& self, const OpArg& arg) {
    const std::optional<std::string> path = opArgToString(arg);
    // An argument that yields no string and a path that finds no object both end in the warning
    // below, and no question is asked.
    GameObject* pad = path ? engine().find(*path) : nullptr;
    if (!pad) {
        logWarning(kLog, "GetDomanda: no pad at " + describeOpArg(arg));
        return;
    }
    self.GetDomanda(*pad);
}

nlohmann::json letters() {
    // Reports null when there is no line, so that it can be told from a line of length zero.
    if (!ParserXML::appoggio) return nullptr;
    return *ParserXML::appoggio;
}

}  // namespace

CASTELLI_REGISTER_COMPONENT(appoggio, [](auto& ops) {
    // GetDomanda is registered through getDomandaByPath because a binding supplies an OpArg, while
    // the method needs the pad object itself.
    ops.add("GetDomanda", &getDomandaByPath).add("Restart", &appoggio::Restart);
});

CASTELLI_REGISTER_STATE("ParserXML.vite_int", [] { return nlohmann::json(ParserXML::vite_int); });
CASTELLI_REGISTER_STATE("ParserXML.cont_esatte",
                        [] { return nlohmann::json(ParserXML::cont_esatte); });
CASTELLI_REGISTER_STATE("ParserXML.appoggio", letters);
CASTELLI_REGISTER_STATE("ParserXML.hashset", [] { return nlohmann::json(ParserXML::hashset); });
CASTELLI_REGISTER_FIELD(appoggio, "appoggio.Risposta_esito", "Canvas",
                        [](const appoggio& c) { return nlohmann::json(c.Risposta_esito); });

}  // namespace castelli
