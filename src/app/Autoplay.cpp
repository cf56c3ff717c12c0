/*
 * Plays castles from the home scene to the victory without a person, and reports how each one
 * went. A Bot drives the engine in two ways: it runs short script texts for the actions, and it
 * runs frames until a condition holds. Level 1 comes first when its scene loads, then the rooms,
 * and the first step to fail ends that castle with its reason in the report. The castles share one
 * engine and are played in turn, so each play begins by making sure the home scene is active.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <string_view>

#include "maze/Risposta.h"
#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "platform/script/ScriptRunner.h"
#include "quiz/ParserLivello2.h"
#include "quiz/QuizScene.h"

namespace castelli {
namespace {

constexpr std::string_view kScriptName = "autoplay";
constexpr std::string_view kPadTag = "Lettera";
constexpr std::string_view kBoard = "Canvas/Game Over";
// No single step of a sound game takes this long: a scene load, a question opening or closing.
constexpr float kStepLimit = 30.0f;

// Lets a path with spaces, such as Canvas/Game Over, stand as one argument of a script line.
// Nothing is escaped, so the text must hold no quote itself.
std::string inQuotes(std::string_view text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

// One castle's play: every action a script line, every wait bounded by the step limit and by
// the castle's deadline. Each step returns false once the castle has failed, the reason kept.
class Bot {
  public:
    // The deadline is fixed here in engine time: built at 120 s with a limit of 600, the bot gives
    // up at 720. A Bot therefore serves one play, and the report must outlive it.
    Bot(Engine& engine, const Castle& castle, float timeLimit, CastleReport& report)
        : engine_(engine), castle_(castle), deadline_(engine.time() + timeLimit), report_(report) {}

    bool play() {
        // After a victory the game is already back here and the load is skipped; after a failed
        // castle the engine may be in any scene.
        if (engine_.activeSceneName() != kHomeScene &&
            !act("load " + inQuotes(kHomeScene) + "\nframes 2"))
            return false;
        if (!act("press " + inQuotes("Canvas/Panel/" + std::string(castle_.homeButton)) +
                 "\nframes 1"))
            return false;
        // Either scene may follow the button, and the one that loaded decides below whether the
        // dungeon is played.
        if (!waitUntil([&] { return loaded(kLabirintoScene) || loaded(castle_.sceneName); },
                       "the dungeon"))
            return false;
        if (loaded(kLabirintoScene) && !playDungeon()) return false;
        // Also when level 1 was solved in an earlier session and the rooms came at once.
        report_.levelOneTime = engine_.prefs().getString(progress::timeKey(castle_.sceneName));
        return playRooms();
    }

  private:
    bool playDungeon() {
        if (!waitUntil([&] { return !active("Canvas Background"); }, "the maze to be built") ||
            !closeIntroductions({"Canvas Intro/Panel/Button", "Canvas/Introduzione/Button"}))
            return false;
        // A resumed level has fewer pads: the board is built once the last one is answered.
        while (!boardBuilt()) {
            GameObject* pad = engine_.findWithTag(kPadTag);
            if (!pad) return fail("no letter pad is left, yet the enigma board is not built");
            const std::string name = pad->name();
            // Kept in place of the pointer, because the pad may be destroyed while the frames
            // below run.
            const ObjectRef padRef = pad->ref();
            if (!act("touch " + inQuotes("tag:" + std::string(kPadTag))) ||
                !waitUntil([&] { return active(quiz::kDungeonPanel); },
                           "the question of pad " + name) ||
                !answerRight() ||
                !waitUntil(
                    [&] {
                        // A pad that no longer exists counts as gone, like an inactive one.
                        // Without this wait the next pass could find the same pad again.
                        const GameObject* left = engine_.object(padRef);
                        return !active(quiz::kDungeonPanel) &&
                               (!left || !left->activeInHierarchy());
                    },
                    "pad " + name + " to close and go"))
                return false;
        }
        // Needed also when the board was already built on entry and the loop above never ran.
        if (!waitUntil([&] { return !active(quiz::kDungeonPanel); }, "the last question to close"))
            return false;
        if (!fillBoard()) return false;
        return waitUntil([&] { return loaded(castle_.sceneName); },
                         "the rooms of " + std::string(castle_.sceneName));
    }

    // Presses the free tiles in the solution's order, then the check.
    bool fillBoard() {
        const Risposta* controller = Risposta::controller();
        GameObject* board = engine_.find(kBoard);
        if (!controller || !board) return fail("the enigma board is missing");
        // A copy, so the word stays fixed while the presses below run frames.
        const std::string solution = controller->risposta_ans;
        for (char letter : solution) {
            // A repeated letter needs the tile already pressed to be no longer interactable: in
            // SOTSA the second S has to find another tile.
            const GameObject* tile = freeTile(*board, toUpperText(std::string(1, letter)));
            if (!tile)
                return fail("no free tile for '" + std::string(1, letter) + "' of " + solution);
            if (!act("press " + inQuotes(std::string(kBoard) + "/" + tile->name()) + "\nframes 1"))
                return false;
        }
        if (!act("press " + inQuotes(std::string(kBoard) + "/Controlla") + "\nframes 1"))
            return false;
        // Success is read from the recorded progress, not from what the board shows.
        if (!progress::levelOneComplete(castle_.sceneName))
            return fail("the check did not take the word " + solution);
        return true;
    }

    // Searches direct children only and returns null when none fits. The label is upper-cased
    // here, so the caller must pass the letter in upper case already.
    GameObject* freeTile(GameObject& board, const std::string& upperLetter) {
        for (GameObject* tile : board.children()) {
            const Risposta* part = tile->getComponent<Risposta>();
            const Button* button = tile->getComponent<Button>();
            const GameObject* labelObject = tile->child("Text");
            const Text* label = labelObject ? labelObject->getComponent<Text>() : nullptr;
            if (part && button && button->interactable && label &&
                toUpperText(label->text) == upperLetter)
                return tile;
        }
        return nullptr;
    }

    bool playRooms() {
        // The frame comes first because closeIntroductions does not wait: a panel not yet active
        // would be skipped.
        if (!act("frames 1") || !closeIntroductions({"Canvas/Canvas Intro2/Panel/Button",
                                                     "Canvas/Introduzione/Button"}))
            return false;
        if (!act("touch vera") ||
            !waitUntil([&] { return active(quiz::kRoomsPanel); }, "the final question") ||
            !answerRight())
            return false;
        // The panel depends on the language: code IT gives Canvas/VittoriaIT.
        const std::string victory = "Canvas/Vittoria" + progress::languageCode();
        if (!waitUntil([&] { return active(victory); }, "the victory panel")) return false;
        // Taken while the victory panel is up, so the time is reported even if the return home
        // then fails.
        report_.totalTime = ParserLivello2::Timer;
        if (!waitUntil([&] { return loaded(kHomeScene); }, "\"Home\" after the victory"))
            return false;
        if (!progress::finished(castle_.sceneName)) return fail("\"Finito\" was not stored");
        report_.finished = true;
        return true;
    }

    // Inactive buttons are skipped without an error. Order matters, since each is looked at only
    // after the previous press has had its frame.
    bool closeIntroductions(std::initializer_list<std::string_view> buttons) {
        for (std::string_view button : buttons) {
            if (active(button) && !act("press " + inQuotes(button) + "\nframes 1")) return false;
        }
        return true;
    }

    bool answerRight() {
        if (!act("answer right\nframes 1")) return false;
        // Counts pads and the final question together: five pads and the rooms make 6.
        ++report_.questions;
        return true;
    }

    // Runs script lines through the runner; a script error fails the castle with its message.
    bool act(const std::string& lines) {
        std::ostringstream out;
        std::ostringstream err;
        ScriptRunOptions options;
        options.out = &out;
        options.err = &err;
        if (runScriptText(lines, kScriptName, engine_, options) == kScriptPassed) return true;
        std::string why = err.str();
        // "autoplay:LINE: message": the message alone.
        const std::size_t start = why.find(": ");
        // The search skips the colon before the line number, as no space follows it: "autoplay:2:
        // no such button" becomes "no such button".
        if (why.starts_with(kScriptName) && start != std::string::npos) why.erase(0, start + 2);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return fail(why.empty() ? "a step failed: " + lines : why);
    }

    // The condition is tested before the clock, so one that already holds costs no frame and one
    // met on the last frame still counts. At 100 s with the deadline at 115, the wait ends at 115
    // and blames the castle limit; with the deadline at 500 it ends at 130 and blames the step
    // limit.
    bool waitUntil(const std::function<bool()>& done, const std::string& what) {
        const float until = std::min(deadline_, engine_.time() + kStepLimit);
        while (!done()) {
            if (engine_.time() >= until) {
                return fail("gave up waiting for " + what + " (" +
                            (until >= deadline_ ? "castle time limit" : "step time limit") + ")");
            }
            engine_.runFrame(Engine::kHeadlessFrame);
        }
        return true;
    }

    bool fail(std::string why) {
        report_.reason = std::move(why);
        return false;
    }

    // A missing object reads as inactive, so a wait for something to close passes at once if its
    // path is mistyped.
    bool active(std::string_view path) const {
        const GameObject* object = engine_.find(path);
        return object && object->activeInHierarchy();
    }
    bool loaded(std::string_view scene) const {
        // A pending load means the current scene is about to be replaced, so its name alone is not
        // enough.
        return engine_.activeSceneName() == scene && !engine_.loadPending();
    }
    bool boardBuilt() const {
        const Risposta* controller = Risposta::controller();
        return controller && controller->finale;
    }

    Engine& engine_;
    const Castle& castle_;
    float deadline_;
    CastleReport& report_;
};

}  // namespace

CastleReport playCastle(Engine& engine, const Castle& castle, float timeLimit) {
    CastleReport report;
    report.castle = castle.sceneName;
    // The result can be dropped, because play returns true only after setting finished in the
    // report.
    Bot(engine, castle, timeLimit, report).play();
    return report;
}

// A dash stands for an absent level 1 time or a negative total, as when a castle fails early: "X:
// level 1 -, total -, 0 questions, FAILED: reason".
std::string reportLine(const CastleReport& report) {
    std::string line = report.castle + ": level 1 ";
    line += report.levelOneTime.empty() ? "-" : report.levelOneTime + " s";
    line += ", total ";
    line += report.totalTime < 0 ? "-" : ParserLivello2::durationText(report.totalTime);
    line += ", " + std::to_string(report.questions) +
            (report.questions == 1 ? " question, " : " questions, ");
    line += report.finished ? "OK" : "FAILED: " + report.reason;
    return line;
}

// Returns 0 when every castle played was finished, 1 when one failed, and 2 for an unknown castle
// name, which is refused before the language is changed. A failure does not stop the castles after
// it.
int runAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out) {
    if (!options.castle.empty() && !castleBySceneName(options.castle)) {
        std::cerr << "castelli autoplay: no castle is named '" << options.castle
                  << "'; the castles are";
        for (const Castle& castle : kCastles) std::cerr << " '" << castle.sceneName << "'";
        std::cerr << "\n";
        return 2;
    }
    progress::setLanguageCode(options.language);
    bool all = true;
    for (const Castle& castle : kCastles) {
        if (!options.castle.empty() && castle.sceneName != options.castle) continue;
        const CastleReport report = playCastle(engine, castle, options.timeLimit);
        // Flushed per castle, so each result appears as soon as its play ends.
        out << reportLine(report) << std::endl;
        all = all && report.finished;
    }
    return all ? 0 : 1;
}

}  // namespace castelli
