/*
 * Drives a running engine through one castle, from the home scene to the victory, using stick
 * input, taps and short script lines, and fills a report as it goes. The maze level comes first: a
 * loop alternates between walking to a letter pad and answering its question until the enigma
 * board shows and is solved. The rooms level then follows routes read from a layout, with one tour
 * of a wrong key and the platforms before the right key. Engine time passes in frame() or inside
 * act(), and the steps poll conditions between frames. A failing step records a reason and returns
 * false, which callers pass straight up, so nothing further is played.
 */
#include "bot/CastlePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "bot/MazeRoute.h"
#include "bot/StickSteering.h"
#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "navigation/Castles.h"
#include "navigation/MobileJoystick.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/script/ScriptRunner.h"
#include "quiz/ParserLivello2.h"
#include "quiz/ParserXML.h"
#include "quiz/QuizScene.h"
#include "rooms/RoomsLayout.h"

namespace castelli {
namespace {

// Also the prefix of the runner's error messages, which act() cuts off by comparing with this same
// name.
constexpr std::string_view kScriptName = "autoplay";
constexpr std::string_view kPadTag = "Lettera";
constexpr std::string_view kBoard = "Canvas/Game Over";
constexpr std::string_view kPlayer = "FPSController";
constexpr std::string_view kKeyPanel = "Canvas/Panel";
constexpr std::string_view kLost = "Canvas/Perso";
// No single step of a sound game takes this long: a scene load, a question opening or closing.
constexpr float kStepLimit = 30.0f;
// The capsule's centre above the floor it stands on (half its height and the skin).
constexpr float kStandHeight = 0.92f;
constexpr float kStandTolerance = 0.3f;
// Units closer to the target that count as progress.
constexpr float kProgress = 0.5f;

// Paths such as Canvas/Game Over contain spaces, so script lines carry them in quotes. The text
// goes in as it is, with no escaping.
std::string inQuotes(std::string_view text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

std::string at(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Horizontal distance only: height (y) is left out, so from (0, 5, 0) to (3, 0, 4) is 5.
float across(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

// Interrupted is not an error: the caller's own condition ended the walk. Failed means the reason
// is already in the report, so callers just return false.
enum class Walk { Arrived, Interrupted, Failed };

/// A place on the rooms' routes: waypoint `index` of route `route`; index -1 is the start.
struct Waypoint {
    int route = 0;
    // With -1 the route number has no effect on the place, yet pathTo() still indexes the routes
    // with it, so route 0 must exist; playRooms() makes sure of that first.
    int index = -1;
};

class Player {
  public:
    // The deadline is an absolute engine time fixed here, so it covers both levels together.
    // Intended mistakes are split up: with options.mistakes at 5, two wrong answers are planned in
    // the dungeon and one for the final question, while solveBoard() tries a single wrong word for
    // any value above 0. Castle, options and report are held by reference and must outlive the
    // player.
    Player(Engine& engine, const Castle& castle, const CastlePlayOptions& options,
           CastleReport& report)
        : engine_(engine),
          castle_(castle),
          options_(options),
          deadline_(engine.time() + options.timeLimit),
          report_(report),
          steering_(engine.input()),
          dungeonMistakes_(std::clamp(options.mistakes, 0, 2)),
          finalMistakes_(options.mistakes > 0 ? 1 : 0) {}

    // The dungeon's scene name does not tell which castle is being played, so castello() is
    // compared as well before a dungeon is carried on. After the home button either scene may come
    // up: the dungeon, or the rooms directly, in which case level 1 is skipped.
    bool play() {
        // A dungeon of this castle already in play is played on from where the player stands.
        if (loaded(kLabirintoScene) && progress::castello() == castle_.sceneName) {
            if (!playDungeon()) return false;
            return finishRooms();
        }
        // Back to "Home" as a player goes there, by the back key (which also clears the level
        // that was in play); a scene without the back key's way home is loaded afresh.
        if (engine_.activeSceneName() != kHomeScene) {
            // waitFor() is used after the key because it records no failure: if Home has not come
            // within 5 seconds, the explicit load takes over and the report stays without a
            // reason.
            if (!act("key Escape\nframes 2")) return false;
            if (!waitFor(5.0f, [&] { return loaded(kHomeScene); }) &&
                !act("load " + inQuotes(kHomeScene) + "\nframes 2"))
                return false;
        }
        if (!act("press " + inQuotes("Canvas/Panel/" + std::string(castle_.homeButton)) +
                 "\nframes 1"))
            return false;
        if (!waitUntil([&] { return loaded(kLabirintoScene) || loaded(castle_.sceneName); },
                       "the dungeon"))
            return false;
        if (loaded(kLabirintoScene) && !playDungeon()) return false;
        return finishRooms();
    }

  private:
    bool finishRooms() {
        // Also when level 1 was solved in an earlier session and the rooms came at once.
        report_.levelOneTime = engine_.prefs().getString(progress::timeKey(castle_.sceneName));
        // std::stof throws on empty text or text that does not start with a number; -1 then stands
        // for a time that could not be read, and play goes on.
        try {
            report_.levelOneSeconds = std::stof(report_.levelOneTime);
        } catch (...) {
            report_.levelOneSeconds = -1.0f;
        }
        return playRooms();
    }

    // ---- level 1 ----

    bool playDungeon() {
        // The background has to go first, since closeIntroductions() does not wait: it presses the
        // buttons that are active at that moment and passes over the others.
        if (!waitUntil([&] { return !active("Canvas Background"); }, "the maze to be built") ||
            !closeIntroductions({"Canvas Intro/Panel/Button", "Canvas/Introduzione/Button"}))
            return false;
        // The settings not named here go back to their defaults. walk() later changes the arrive
        // radius alone, so this turn rate holds until playRooms() sets its own.
        steering_.setSettings({.turnPerStep = 1.7f});
        // Each pass does one thing: answer the open question or walk to a pad. A walk that opens a
        // question returns true, and the next pass answers it. The board's appearance ends the
        // loop, whatever number of pads that took.
        while (!boardBuilt()) {
            if (questionOpen()) {
                if (!answerPad()) return false;
                continue;
            }
            if (!walkToNearestPad()) return false;
        }
        // The loop's condition looks at the board alone, so the question panel is waited out here
        // before the tiles are tapped.
        if (!waitUntil([&] { return !questionOpen(); }, "the last question to close") ||
            !solveBoard())
            return false;
        return waitUntil([&] { return loaded(castle_.sceneName); },
                         "the rooms of " + std::string(castle_.sceneName));
    }

    bool questionOpen() const { return active(quiz::kDungeonPanel); }

    bool walkToNearestPad() {
        // mazeRoute() is given the cells of all remaining pads as goals, and the last cell of the
        // route it returns tells which pad was chosen. The cells in between become walking points.
        // The method succeeds once a question is open, or, with no pad left, once something has
        // changed that playDungeon() can act on.
        const MazeSpawner* spawner = engine_.findObjectOfType<MazeSpawner>();
        if (!spawner || !spawner->mMazeGenerator) return fail("the dungeon has no maze");
        const BasicMazeGenerator& maze = *spawner->mMazeGenerator;
        std::vector<GameObject*> pads;
        for (GameObject* pad : engine_.findAllWithTag(kPadTag)) {
            // A pad marked for destruction can still be found by its tag; leaving it out keeps the
            // bot from walking back to a pad that is about to vanish.
            if (!pad->destroyPending()) pads.push_back(pad);
        }
        if (pads.empty()) {
            return waitUntil(
                [&] { return boardBuilt() || questionOpen() || engine_.findWithTag(kPadTag); },
                "a letter pad or the enigma board");
        }
        std::vector<GridCell> goals;
        for (const GameObject* pad : pads)
            goals.push_back(cellOf(*spawner, pad->transform().position()));
        const GridCell from = cellOf(*spawner, bodyPosition());
        const std::vector<GridCell> route = mazeRoute(maze, from, goals);
        if (route.empty()) {
            return fail("no way through the maze from cell (" + std::to_string(from.row) + ", " +
                        std::to_string(from.column) + ") to any letter pad");
        }
        // goals and pads are filled in the same order, so the position of a cell in one is the
        // index of its pad in the other. If two pads share a cell, the first is taken.
        const auto goal = std::find(goals.begin(), goals.end(), route.back());
        const GameObject* pad = pads[static_cast<std::size_t>(goal - goals.begin())];
        const std::string what = "pad " + pad->name() + " in cell (" +
                                 std::to_string(route.back().row) + ", " +
                                 std::to_string(route.back().column) + ")";
        std::vector<glm::vec3> points;
        // The first cell is where the player stands and the last is replaced by the pad's exact
        // position. A route of four cells gives the centres of cells 1 and 2 and then the pad; a
        // route of one cell gives the pad alone.
        for (std::size_t i = 1; i + 1 < route.size(); ++i)
            points.push_back(mazeCellPosition(route[i].row, route[i].column, spawner->CellWidth,
                                              spawner->CellHeight, spawner->AddGaps));
        points.push_back(pad->transform().position());
        // Touching the pad may open the question before the walk reaches its last point, so
        // Interrupted counts as success. After a plain arrival the question still gets time to
        // open.
        const Walk walked = walk(
            points, what, [&] { return questionOpen(); }, 0.2f);
        if (walked == Walk::Failed) return false;
        return walked == Walk::Interrupted ||
               waitUntil([&] { return questionOpen(); }, "the question of " + what);
    }

    // Rounds to the nearest cell centre, taking cell (0, 0) to be centred on the origin and the
    // spacing to be the cell size plus the gap. With a width of 4 and gaps on, the spacing is 4.2,
    // so x = 8.9 gives 2.12 and thus column 2.
    static GridCell cellOf(const MazeSpawner& spawner, glm::vec3 p) {
        const float gap = spawner.AddGaps ? 0.2f : 0.0f;
        const int column = static_cast<int>(std::lround(p.x / (spawner.CellWidth + gap)));
        const int row = static_cast<int>(std::lround(p.z / (spawner.CellHeight + gap)));
        return {row, column};
    }

    bool answerPad() {
        // A wrong answer is given only while vite_int is above 1. At 1 or below the bot answers
        // right, and the unused mistake stays in dungeonMistakes_ for a later pad.
        const bool wrong = dungeonMistakes_ > 0 && ParserXML::vite_int > 1;
        if (!answer(wrong)) return false;
        if (wrong) --dungeonMistakes_;
        return waitUntil(
            [&] {
                // Walking needs a stick that is no longer suspended. With the board up there is no
                // further pad to walk to, so the stick is not waited for in that case.
                const MobileJoystick* stick = quiz::movementStick();
                return !questionOpen() && (boardBuilt() || (stick && !stick->suspended()));
            },
            "the question to close and the stick to come back");
    }

    // Taps the board: a wrong word first when the bot has mistakes to make (checked, then taken
    // back slot by slot), then the solution.
    bool solveBoard() {
        if (!waitUntil([&] { return active(kBoard); }, "the enigma board")) return false;
        const Risposta* controller = Risposta::controller();
        if (!controller) return fail("the enigma controller is missing");
        // Upper case, because freeTile() compares upper-case labels with the letters of this word.
        const std::string solution = toUpperText(controller->risposta_ans);
        if (options_.mistakes > 0) {
            std::string word = solution;
            // Swapping the first letter with the first one that differs gives a word that is
            // surely wrong yet uses the same tiles: TORRE becomes OTRRE. A word made of one
            // repeated letter has no such swap, and the wrong try is left out.
            const std::size_t other = word.find_first_not_of(word.front());
            if (other != std::string::npos) {
                std::swap(word[0], word[other]);
                const std::string outcome = std::string(kBoard) + "/Esito";
                // The outcome is waited for twice, first to appear and then to go, so the slots
                // are not tapped while it is still showing.
                if (!fillBoard(word) || !check() ||
                    !waitUntil([&] { return active(outcome); }, "the outcome of a wrong word") ||
                    !waitUntil([&] { return !active(outcome); }, "\"RIPROVA\" to go"))
                    return false;
                if (progress::levelOneComplete(castle_.sceneName))
                    return fail("the board took the wrong word " + word);
                // The slots are children of the board named by their position, so a five-letter
                // word presses 0 to 4. The letters have to go back before the solution is entered,
                // because fillBoard() takes only tiles that are interactable.
                for (std::size_t i = 0; i < word.size(); ++i) {
                    if (!act("press " + inQuotes(std::string(kBoard) + "/" + std::to_string(i)) +
                             "\nframes 1"))
                        return false;
                }
            }
        }
        if (!fillBoard(solution) || !check()) return false;
        // Progress is read right after the single frame that check() runs, with no waiting, so
        // completion has to be stored within that frame.
        if (!progress::levelOneComplete(castle_.sceneName))
            return fail("the check did not take the word " + solution);
        return true;
    }

    bool check() {
        return act("press " + inQuotes(std::string(kBoard) + "/Controlla") + "\nframes 1");
    }

    // Taps the free tiles in the word's order.
    bool fillBoard(const std::string& word) {
        GameObject* board = engine_.find(kBoard);
        if (!board) return fail("the enigma board is missing");
        // Each press is followed by a frame before the next search. For a word with two equal
        // letters this matters: the first tile must have stopped being interactable by then, or it
        // would be found again.
        for (char letter : word) {
            const GameObject* tile = freeTile(*board, std::string(1, letter));
            if (!tile) return fail("no free tile for '" + std::string(1, letter) + "' of " + word);
            if (!act("press " + inQuotes(std::string(kBoard) + "/" + tile->name()) + "\nframes 1"))
                return false;
        }
        return true;
    }

    // Looks at the board's direct children and returns the first that has a Risposta, an
    // interactable button and a matching label. Children lacking one of these are passed over, and
    // null means no free tile carries the letter.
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

    // The board shows once the last letter is won (the controller's own flag can outlive a
    // level left by the back key).
    bool boardBuilt() const { return loaded(kLabirintoScene) && active(kBoard); }

    // ---- level 2 ----

    bool playRooms() {
        layout_ = loadRoomsLayout(castle_.sceneName);
        if (layout_.routes.empty()) return fail("the rooms file has no routes");
        steering_.setSettings({.turnPerStep = 0.8f});
        // The tour is done once, although the loop may run twice. With one final mistake planned,
        // the first pass tours and answers wrong, the rooms start again, and the second pass goes
        // straight to the right key, answers right and leaves the loop.
        bool toured = false;
        while (true) {
            if (!act("frames 1") || !closeIntroductions({"Canvas/Canvas Intro2/Panel/Button",
                                                         "Canvas/Introduzione/Button"}))
                return false;
            if (!waitUntil([&] { return engine_.findByName("vera"); }, "the keys to be hidden"))
                return false;
            // A freshly started scene puts the player at the start, so the place on the routes is
            // reset before a path is worked out from it.
            at_ = Waypoint{};
            // A reference instead of a pointer, because the key may be destroyed during the tour
            // or by the restart; engine_.object() then yields null, which the checks below rely
            // on.
            const ObjectRef right = engine_.findByName("vera")->ref();
            if (!toured) {
                if (!pickWrongKey()) return false;
                if (options_.rideLifts && !ridePlatforms()) return false;
                toured = true;
            }
            if (!engine_.object(right)) return fail("the right key went before it was picked");
            if (!walkToKey(*engine_.object(right), "the right key")) return false;
            // Read before answerFinal(), which counts finalMistakes_ down.
            const bool restarted = finalMistakes_ > 0;
            if (!answerFinal()) return false;
            if (!restarted) break;
            // The restarted scene has the same name as the one before, so the name alone would
            // pass at once. That the old key is gone shows the reload has really happened.
            if (!waitUntil([&] { return loaded(castle_.sceneName) && !engine_.object(right); },
                           "the rooms to start again"))
                return false;
        }
        const std::string victory = "Canvas/Vittoria" + progress::languageCode();
        if (!waitUntil([&] { return active(victory); }, "the victory panel")) return false;
        // Taken while the victory panel is up, before the wait for Home leaves this scene behind.
        report_.totalTime = ParserLivello2::Timer;
        if (!waitUntil([&] { return loaded(kHomeScene); }, "\"Home\" after the victory"))
            return false;
        if (!progress::finished(castle_.sceneName)) return fail("\"Finito\" was not stored");
        report_.finished = true;
        return true;
    }

    // The two things a key can open, a page set or the final question. walkToKey() uses this to
    // stop a walk as soon as either shows.
    bool roomsEvent() const { return active(kKeyPanel) || active(quiz::kRoomsPanel); }

    // The wrong key nearest the start along its route.
    bool pickWrongKey() {
        // Distance is measured along the route from the start, not in a straight line, and keys
        // without a route are skipped. The count of keys before and after then proves that a page
        // set was read on the way.
        GameObject* nearest = nullptr;
        float shortest = std::numeric_limits<float>::max();
        for (GameObject* key : wrongKeys()) {
            const std::optional<int> route = routeOf(*key);
            if (!route) continue;
            const float length = routeLength(*route);
            if (length < shortest) {
                shortest = length;
                nearest = key;
            }
        }
        if (!nearest) return fail("no route of the rooms file leads to a wrong key");
        const int keysBefore = report_.keys;
        // Kept for the message below, since the key itself may be destroyed once its pages are
        // closed.
        const glm::vec3 spot = nearest->transform().position();
        if (!walkToKey(*nearest, "a wrong key")) return false;
        if (active(quiz::kRoomsPanel))
            return fail("the route to the wrong key at " + at(spot) +
                        " runs into the right key at " + at(bodyPosition()));
        return report_.keys > keysBefore || fail("the wrong key showed no pages");
    }

    std::vector<GameObject*> wrongKeys() const {
        std::vector<GameObject*> keys = engine_.findAllByName("Chiave(Clone)", false);
        for (GameObject* key : engine_.findAllByName("Chiave_Santangelo(Clone)", false))
            keys.push_back(key);
        std::erase_if(keys, [](const GameObject* key) { return key->destroyPending(); });
        return keys;
    }

    // The route whose end lies at the key.
    std::optional<int> routeOf(const GameObject& key) const {
        // A match needs less than 1 unit across and less than 2 in height, so a key may hang above
        // the route's end while one a floor higher is not mistaken for it. With an end at (10, 0,
        // 4), a key at (10.5, 1.2, 4.5) is 0.71 across and 1.2 up, and matches. The first matching
        // route wins.
        const glm::vec3 p = key.transform().position();
        for (std::size_t r = 0; r < layout_.routes.size(); ++r) {
            const auto& route = layout_.routes[r];
            if (!route.empty() && across(route.back(), p) < 1.0f &&
                std::fabs(route.back().y - p.y) < 2.0f)
                return static_cast<int>(r);
        }
        return std::nullopt;
    }

    // Full 3D lengths, beginning with the leg from the start to the first waypoint: start (0, 0,
    // 0), then (3, 0, 4) and (3, 0, 10), gives 5 + 6 = 11.
    float routeLength(int route) const {
        glm::vec3 from = layout_.start;
        float length = 0.0f;
        for (glm::vec3 p : layout_.routes[static_cast<std::size_t>(route)]) {
            length += glm::distance(from, p);
            from = p;
        }
        return length;
    }

    glm::vec3 point(Waypoint w) const {
        return w.index < 0 ? layout_.start
                           : layout_.routes[static_cast<std::size_t>(w.route)]
                                           [static_cast<std::size_t>(w.index)];
    }

    // The waypoints from where the bot stands on the routes to `to`: back along its route to
    // where the two routes part, then out along the other. The first is where it stands.
    std::vector<Waypoint> pathTo(Waypoint to) const {
        // Worked example: route a is A, B, C and route b is A, B, D, E. Standing at C (index 2)
        // and going to E (index 3), two waypoints are shared, so meet is 1. The path is C, back to
        // B, then D and E.
        const auto& a = layout_.routes[static_cast<std::size_t>(at_.route)];
        const auto& b = layout_.routes[static_cast<std::size_t>(to.route)];
        int shared = 0;
        // Routes that run together repeat the same points from their beginning, so the shared
        // stretch is found by comparing positions, with 0.01 allowed for rounding.
        while (shared < static_cast<int>(std::min(a.size(), b.size())) &&
               glm::distance(a[static_cast<std::size_t>(shared)],
                             b[static_cast<std::size_t>(shared)]) < 0.01f)
            ++shared;
        std::vector<Waypoint> path{at_};
        int i = at_.index;
        // The last shared waypoint, or the target itself if that comes earlier on the shared
        // stretch. If nothing is shared, meet is -1 and the way leads back through the start.
        const int meet = std::min(shared - 1, to.index);
        while (i > meet) path.push_back({at_.route, --i});
        // Here the bot stands on the shared stretch, short of the parting. At index 0, with three
        // shared waypoints and a target at index 4, it takes 1 and 2 from its own route and then 3
        // and 4 from the other.
        if (i < meet) {
            while (i < meet) path.push_back({at_.route, ++i});
        }
        for (int j = std::max(i, -1) + 1; j <= to.index; ++j) path.push_back({to.route, j});
        return path;
    }

    // Walks the routes to `to`; the bot's place on them follows each waypoint it passes.
    Walk walkRoutes(Waypoint to, const std::string& what, const std::function<bool()>& interrupt,
                    float lastRadius) {
        // A path holding only the present place is left as it is, so walk() still brings the body
        // back onto that point.
        std::vector<Waypoint> path = pathTo(to);
        // Where it stands is where it last arrived (a key's touch may have stopped it short of
        // the route's end): no need to go back there first.
        if (path.size() > 1) path.erase(path.begin());
        std::vector<glm::vec3> points;
        for (Waypoint w : path) points.push_back(point(w));
        std::size_t reached = 0;
        const Walk walked = walk(points, what, interrupt, lastRadius, &reached);
        // Set after interrupted and failed walks as well: if two points were passed, at_ becomes
        // path[1], even when the body has gone on beyond it. With none passed, the old place
        // stays.
        if (reached > 0) at_ = path[reached - 1];
        return walked;
    }

    // Walks to a key and deals with whatever it opens on the way (another key's pages, the
    // final question).
    bool walkToKey(const GameObject& key, const std::string& what) {
        const std::optional<int> route = routeOf(key);
        if (!route)
            return fail("no route of the rooms file ends at " + what + " " +
                        at(key.transform().position()));
        // Reference and position are both taken before walking, because the key object may be gone
        // by the time they are needed.
        const ObjectRef ref = key.ref();
        const glm::vec3 spot = key.transform().position();
        // The index is never below 0, since routeOf() returns only routes that are not empty.
        const Waypoint end{
            *route, static_cast<int>(layout_.routes[static_cast<std::size_t>(*route)].size()) - 1};
        // One pass for each event on the way. If the pages came from some other key, this key
        // still exists and the walk is taken up again from at_.
        while (true) {
            const Walk walked = walkRoutes(
                end, what + " " + at(spot), [&] { return roomsEvent(); }, 0.2f);
            if (walked == Walk::Failed) return false;
            // The body can arrive a little before the touch takes effect, so arrival still waits
            // for the panel.
            if (walked == Walk::Arrived &&
                !waitUntil([&] { return roomsEvent(); },
                           what + " to answer the player's touch at " + at(bodyPosition())))
                return false;
            if (active(quiz::kRoomsPanel)) return true;  // the final question: the caller answers
            if (!readPages()) return false;
            const GameObject* still = engine_.object(ref);
            if (!still || still->destroyPending()) return true;  // the pages were this key's
        }
    }

    // A wrong key's page set: waits for it, pages to the end and closes it.
    bool readPages() {
        ++report_.keys;
        const std::string forward = std::string(kKeyPanel) + "/Forward";
        if (!waitUntil([&] { return active(forward); }, "the wrong key's pages")) return false;
        // The first page counts as soon as it shows, and each press of Forward adds one: three
        // pages are 1 plus two presses. Forward ceasing to be interactable marks the last page.
        ++report_.pages;
        while (true) {
            const GameObject* button = engine_.find(forward);
            const Button* b = button ? button->getComponent<Button>() : nullptr;
            if (!b || !b->interactable) break;
            if (!act("press " + inQuotes(forward) + "\nframes 1")) return false;
            ++report_.pages;
            // Bounds the loop in case Forward stays interactable. The count is that of the whole
            // run, not of this key alone.
            if (report_.pages > 1000) return fail("the pages never end");
        }
        if (!act("press " + inQuotes(std::string(kKeyPanel) + "/Button (2)") + "\nframes 1"))
            return false;
        return waitUntil(
            [&] {
                // The next walk depends on the stick, so it must be enabled with its axes
                // registered again, not just free of the panel.
                const MobileJoystick* stick = quiz::movementStick();
                return !active(kKeyPanel) && stick && stick->enabled() && stick->axesRegistered();
            },
            "the pages to close and the stick to come back");
    }

    bool answerFinal() {
        ++report_.keys;
        // After a wrong answer this waits for the losing panel, and playRooms() then waits for the
        // restart. After a right one it returns at once and the caller waits for the victory.
        const bool wrong = finalMistakes_ > 0;
        if (!answer(wrong)) return false;
        if (wrong) {
            --finalMistakes_;
            return waitUntil([&] { return active(kLost); }, "the panel of a wrong final answer");
        }
        return true;
    }

    // ---- lifts and ferries ----

    bool ridePlatforms() {
        for (const RoomsPlatform& platform : layout_.platforms) {
            GameObject* deck = platformObject(platform);
            if (!deck) return fail("no " + platform.name + " near " + at(platform.centre));
            // The waypoint nearest the platform, and straight across from there.
            Waypoint nearest;
            // The start is the first candidate, which matches the default Waypoint. Height counts
            // three times, to favour waypoints on the platform's own level: one that is 2 across
            // and 1 above costs 5 and loses to one 4 across on the same level.
            float best = across(layout_.start, platform.centre) +
                         3.0f * std::fabs(layout_.start.y - platform.centre.y);
            for (std::size_t r = 0; r < layout_.routes.size(); ++r) {
                // A route's end is a key's spot, often against a wall: not a way past.
                for (std::size_t i = 0; i + 1 < layout_.routes[r].size(); ++i) {
                    const glm::vec3 p = layout_.routes[r][i];
                    const float d =
                        across(p, platform.centre) + 3.0f * std::fabs(p.y - platform.centre.y);
                    if (d < best) {
                        best = d;
                        nearest = {static_cast<int>(r), static_cast<int>(i)};
                    }
                }
            }
            const std::string what = platform.name + " " + at(platform.centre);
            if (walkRoutes(nearest, "the way to " + what, {}, 0.6f) != Walk::Arrived) return false;
            const bool rode = platform.kind == RoomsPlatform::Kind::Lift
                                  ? rideLift(platform, *deck)
                                  : rideFerry(platform, *deck);
            if (!rode) return false;
            // The rides use walk() directly, which leaves at_ alone. Returning to that waypoint
            // makes at_ true again before the next path is worked out.
            if (walk({point(at_)}, "the way back from " + what, {}, 0.6f) != Walk::Arrived)
                return false;
            ++report_.rides;
        }
        return true;
    }

    GameObject* platformObject(const RoomsPlatform& platform) const {
        GameObject* found = nullptr;
        // Within its travel of where the file puts it.
        float best =
            1.0f + (platform.kind == RoomsPlatform::Kind::Lift ? platform.rise
                                                               : platform.speed * platform.seconds);
        // Several platforms can share a name, so the nearest within reach is taken. A ferry with
        // speed 2 and 5 seconds is looked for within 11 units of its listed centre, and a lift
        // within its rise plus 1.
        for (GameObject* object : engine_.findAllByName(platform.name, false)) {
            const float d = glm::distance(object->transform().position(), platform.centre);
            if (d < best) {
                best = d;
                found = object;
            }
        }
        return found;
    }

    // Worked out from the deck's present position on each call, because the deck moves; the
    // position is taken as the middle of its height.
    static float deckTop(const RoomsPlatform& platform, const GameObject& deck) {
        return deck.transform().position().y + platform.size.y * 0.5f;
    }

    // With a top at y 2.0 the body's centre belongs at 2.92, and anything between 2.62 and 3.22
    // counts as standing on it.
    bool standingOn(float top) const {
        return std::fabs(bodyPosition().y - kStandHeight - top) < kStandTolerance;
    }

    bool boardDeck(const RoomsPlatform& platform, const GameObject& deck, const std::string& what) {
        // The target is the deck's position at this moment and does not follow it, which suits a
        // lift at rest; rideFerry() aims anew each frame instead. The height check afterwards
        // makes sure the body is on top of the deck and not merely near it.
        if (walk({deck.transform().position()}, "the deck of " + what, {}, 0.3f) != Walk::Arrived)
            return false;
        if (!standingOn(deckTop(platform, deck)))
            return fail("not standing on the deck of " + what + ": the body is at " +
                        at(bodyPosition()) + ", the deck's top at y " +
                        number(deckTop(platform, deck)));
        return true;
    }

    bool rideLift(const RoomsPlatform& platform, GameObject& deck) {
        const std::string what = platform.name + " " + at(platform.centre);
        // The first tap moves the deck with the player on it; the second, at the end, moves it
        // again once the lookout has been visited. Without a lookout in reach the player simply
        // stays on the deck between the two.
        if (!boardDeck(platform, deck, what) || !tapLift(platform, deck, what)) return false;
        const float top = deckTop(platform, deck);
        // The lookout it serves: the floor nearest the deck at the height it rose to.
        const RoomsBox* lookout = nullptr;
        // The widest gap across, in units, that is still tried; a floor farther from the deck is
        // ignored.
        float nearest = 2.5f;
        for (const RoomsBox& box : layout_.boxes) {
            const glm::vec3 half = box.size * 0.5f;
            // Turned boxes are left out because the sums below treat sides as parallel to the
            // axes. The height is compared with the deck's expected top: centre y 1, thickness 0.4
            // and rise 5 give 6.2, so floors from 4.7 to 7.7 qualify.
            if (!box.solid || box.turn != glm::vec3(0.0f) || box.size.x < 1.0f ||
                box.size.z < 1.0f ||
                std::fabs(box.centre.y + half.y -
                          (platform.centre.y + platform.size.y * 0.5f + platform.rise)) > 1.5f)
                continue;
            const glm::vec3 c = deck.transform().position();
            // The gap between the two edges, not the centres: a deck 2 wide at x 0 and a floor 4
            // wide at x 4 are 4 - 2 - 1 = 1 apart. Overlap would be negative and becomes 0.
            const float dx =
                std::max(std::fabs(c.x - box.centre.x) - half.x - platform.size.x * 0.5f, 0.0f);
            const float dz =
                std::max(std::fabs(c.z - box.centre.z) - half.z - platform.size.z * 0.5f, 0.0f);
            if (std::hypot(dx, dz) < nearest) {
                nearest = std::hypot(dx, dz);
                lookout = &box;
            }
        }
        if (lookout) {
            const glm::vec3 half = lookout->size * 0.5f;
            const glm::vec3 c = deck.transform().position();
            const glm::vec3 target{std::clamp(c.x, lookout->centre.x - half.x + 0.8f,
                                              lookout->centre.x + half.x - 0.8f),
                                   top,
                                   std::clamp(c.z, lookout->centre.z - half.z + 0.8f,
                                              lookout->centre.z + half.z - 0.8f)};
            const float floor = lookout->centre.y + half.y;
            const std::string off = "stepping off " + what + " onto " + lookout->name +
                                    " (the deck stops at y " + number(top) + ", " + lookout->name +
                                    "'s floor is at y " + number(floor) + ", " + number(nearest) +
                                    " across)";
            if (walk({target}, off, {}, 0.4f) != Walk::Arrived) return false;
            // Measured against the floor's own top, since it may lie somewhat above or below the
            // deck's.
            if (!standingOn(floor))
                return fail("fell " + off + ": the body is at " + at(bodyPosition()));
            if (!boardDeck(platform, deck, what)) return false;
        }
        return tapLift(platform, deck, what);
    }

    // Faces the lift's label and taps the deck just under it on the screen, as a finger would
    // (the label has no collider of its own: a tap on its letters goes through to what lies
    // behind), then rides until the deck stops.
    bool tapLift(const RoomsPlatform& platform, GameObject& deck, const std::string& what) {
        const GameObject* label = deck.child("Etichetta");
        if (!label) return fail(what + " has no label");
        const glm::vec3 sign = label->transform().position();
        const glm::vec3 standing = bodyPosition();
        const float yaw = headingTowards(standing, sign);
        // The condition does the work here: each call steers a little further and tells whether
        // the heading is reached, and waitUntil() runs a frame between calls. The tilting below
        // goes the same way.
        if (!waitUntil([&] { return steering_.face(bodyYaw(), yaw); },
                       "the player to face the label of " + what))
            return false;
        // Looking down at a spot of the deck ahead, so that it lies mid-screen, clear of the
        // controls at the screen's edges; up again after the tap.
        const glm::vec3 toward =
            glm::normalize(glm::vec3(sign.x - standing.x, 0.0f, sign.z - standing.z));
        // At most 1 unit ahead, less on small decks so that the spot stays on them: a deck 2 by 3
        // gives 0.5 * 2 - 0.2 = 0.8. This counts on the player standing near the middle.
        const glm::vec3 spot =
            glm::vec3(standing.x, deckTop(platform, deck), standing.z) +
            toward * std::min(1.0f, 0.5f * std::min(platform.size.x, platform.size.z) - 0.2f);
        const Camera* camera = engine_.mainCamera();
        if (!camera) return fail("no camera to see " + what);
        const glm::vec3 eye = camera->transform().position();
        // The angle from the eye down to the spot: 1.6 above it and 0.8 away gives about 63
        // degrees.
        const float down = glm::degrees(std::atan2(eye.y - spot.y, across(eye, spot)));
        const auto pitch = [this] { return body() ? body()->transform().eulerAngles().x : 0.0f; };
        if (!waitUntil([&] { return steering_.tilt(pitch(), std::clamp(down, 0.0f, 80.0f)); },
                       "the player to look down"))
            return false;
        const std::optional<glm::vec2> onScreen = deckOnScreen(deck, spot);
        if (!onScreen)
            return fail("the deck of " + what + " is not to be seen clear of the controls");
        const float from = deck.transform().position().y;
        // The tap is only queued. The two frames let it be handled while the camera still has the
        // view for which the screen point was worked out; tilting up comes after that.
        engine_.input().queueTap(*onScreen);
        frame();
        frame();
        if (!waitUntil([&] { return steering_.tilt(pitch(), 0.0f); }, "the player to look up"))
            return false;
        // The height is compared with the one taken before the tap, so movement during the tilt
        // counts too, upwards or downwards. waitFor() is used so that the failure can name the
        // screen point.
        if (!waitFor(2.0f,
                     [&] { return std::fabs(deck.transform().position().y - from) > 0.05f; })) {
            char where[64];
            std::snprintf(where, sizeof where, "(%.0f, %.0f)", onScreen->x, onScreen->y);
            return fail(what + " did not move when its deck was tapped at screen point " + where);
        }
        float last = deck.transform().position().y;
        float still = 0.0f;
        const bool stopped = waitUntil(
            [&] {
                const float y = deck.transform().position().y;
                // Adds up frames in which the deck hardly moved, and starts again from 0 at any
                // movement. Half a second in a row counts as stopped. The sum is right because
                // waitUntil() calls this once a frame.
                still = std::fabs(y - last) < 1e-4f ? still + Engine::kHeadlessFrame : 0.0f;
                last = y;
                return still >= 0.5f;
            },
            what + " to stop");
        if (!stopped) return false;
        if (!standingOn(deckTop(platform, deck)))
            return fail(what + " left the player behind: the body is at " + at(bodyPosition()) +
                        ", the deck's top at y " + number(deckTop(platform, deck)));
        return true;
    }

    // Boards the ferry, stands still for one leg of its travel and checks it carried the body.
    bool rideFerry(const RoomsPlatform& platform, GameObject& deck) {
        const std::string what = platform.name + " " + at(platform.centre);
        // Time for the ferry to travel there and back, plus the stuck time: with 6 seconds of
        // travel and 4 of patience, 16 seconds.
        const float until = engine_.time() + 2.0f * platform.seconds + options_.stuckSeconds;
        while (true) {
            const glm::vec3 d = deck.transform().position();
            const glm::vec3 b = bodyPosition();
            // Boarded means half a unit inside each edge and at standing height. On a deck 3 by 4
            // that is within 1.0 of its centre in x and 1.5 in z.
            if (std::fabs(b.x - d.x) < platform.size.x * 0.5f - 0.5f &&
                std::fabs(b.z - d.z) < platform.size.z * 0.5f - 0.5f &&
                standingOn(deckTop(platform, deck)))
                break;
            if (engine_.time() > until || engine_.time() >= deadline_)
                return fail("could not board " + what + ": the body is at " + at(b) +
                            ", the deck at " + at(d));
            steering_.steer(b, bodyYaw(), d);
            frame();
        }
        // With the sticks let go, what moves the body from here on is the ferry, which is what the
        // check at the end measures.
        steering_.release();
        const glm::vec3 deckFrom = deck.transform().position();
        const glm::vec3 bodyFrom = bodyPosition();
        glm::vec3 previous = deckFrom;
        glm::vec3 heading{0.0f};
        const bool legEnded = waitUntil(
            [&] {
                const glm::vec3 now = deck.transform().position();
                const glm::vec3 step = now - previous;
                previous = now;
                // The first noticeable step sets the direction, so a ferry waiting at its stop
                // does not end the leg early. Afterwards a step that is zero or points backwards
                // gives a product of 0 or less and ends it. Boarding midway just makes the
                // measured leg shorter.
                if (heading == glm::vec3(0.0f)) {
                    if (glm::length(step) > 1e-4f) heading = step;
                    return false;
                }
                return glm::dot(step, heading) <= 0.0f;
            },
            what + " to end its leg");
        if (!legEnded) return false;
        const glm::vec3 carried = deck.transform().position() - deckFrom;
        const glm::vec3 moved = bodyPosition() - bodyFrom;
        // Compares how far each has gone and not where each is, so the body may stand off the
        // deck's middle; up to 0.3 of slipping is accepted.
        if (glm::length(glm::vec2(carried.x - moved.x, carried.z - moved.z)) > 0.3f ||
            !standingOn(deckTop(platform, deck)))
            return fail(what + " did not carry the player: the deck went " +
                        number(glm::length(carried)) + " units, the body " +
                        number(glm::length(moved)) + " and is at " + at(bodyPosition()) +
                        ", the deck's top at y " + number(deckTop(platform, deck)));
        return true;
    }

    // A point of the screen where a finger reaches the deck: the spot's own if nothing stands
    // between, else the nearest one up or down the screen's middle column.
    std::optional<glm::vec2> deckOnScreen(const GameObject& deck, glm::vec3 spot) const {
        PhysicsScene* physics = physicsOf(engine_.activeScene());
        if (!physics) return std::nullopt;
        const auto reaches = [&](glm::vec2 p) {
            const auto hit = physics->cameraRayCast(p);
            // Both are needed: the ray's hit must be this deck, and no interface element may lie
            // over the point, as it would take the tap instead.
            return hit && hit->object == &deck &&
                   engine_.ui().raycast(engine_.ui().screenToCanvas(p)) == nullptr;
        };
        const std::optional<glm::vec2> first = screenPoint(spot);
        if (first && reaches(*first)) return first;
        const glm::vec2 screen = glm::vec2(engine_.screenSize());
        // Steps of 10 from the middle towards y 0, which is the bottom edge in the coordinates of
        // screenPoint(). On a screen 720 high it tries 360, 350 and so on down to 10.
        for (float y = screen.y * 0.5f; y > 0.0f; y -= 10.0f) {
            if (reaches({screen.x * 0.5f, y})) return glm::vec2(screen.x * 0.5f, y);
        }
        return std::nullopt;
    }

    // Turns the point into the camera's own axes, divides by depth and scales by the field of
    // view. With 60 degrees and a height of 720, a point 1 below and 2 ahead gives -0.5 / 0.577 =
    // -0.87, which is about 48 from the bottom.
    std::optional<glm::vec2> screenPoint(glm::vec3 world) const {
        const Camera* camera = engine_.mainCamera();
        if (!camera) return std::nullopt;
        const Transform& view = camera->transform();
        const glm::vec3 local = glm::inverse(view.rotation()) * (world - view.position());
        // Points behind the camera or almost at it have no usable projection, and the division
        // below needs a depth above 0.
        if (local.z <= 0.1f) return std::nullopt;
        const glm::vec2 screen = glm::vec2(engine_.screenSize());
        const float halfHeight = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        const glm::vec2 ndc{local.x / local.z / (halfHeight * aspect),
                            local.y / local.z / halfHeight};
        // Points in the outer rim or off the screen are refused, and deckOnScreen() then searches
        // the middle column.
        if (std::fabs(ndc.x) > 0.95f || std::fabs(ndc.y) > 0.95f) return std::nullopt;
        return (ndc + 1.0f) * 0.5f * screen;
    }

    // ---- walking ----

    // Walks through `points` in order with the sticks; stops early when `interrupt` says so.
    // No progress toward the next point for the stuck time fails the castle with the spot.
    Walk walk(const std::vector<glm::vec3>& points, const std::string& what,
              const std::function<bool()>& interrupt, float lastRadius,
              std::size_t* reached = nullptr) {
        std::size_t next = 0;
        // The whole way left, not just the distance to the next point. Otherwise passing a
        // waypoint would look like a step backwards, since the next point is farther off.
        const auto remaining = [&](glm::vec3 from) {
            float left = across(from, points[next]);
            for (std::size_t i = next + 1; i < points.size(); ++i)
                left += glm::distance(points[i - 1], points[i]);
            return left;
        };
        float best = std::numeric_limits<float>::max();
        float bestAt = engine_.time();
        while (next < points.size()) {
            if (interrupt && interrupt()) {
                steering_.release();
                return Walk::Interrupted;
            }
            if (!body()) return failWalk("the player's body is gone");
            StickSteering::Settings settings = steering_.settings();
            // Corners in between may be cut by 0.6, while the caller decides how exactly the last
            // point is met. The other settings are kept.
            settings.arriveRadius = next + 1 == points.size() ? lastRadius : 0.6f;
            steering_.setSettings(settings);
            // On arrival no frame is run, so the next point is steered for in the same frame. The
            // count is passed out at once, which lets walkRoutes() know the place however the walk
            // ends.
            if (steering_.steer(bodyPosition(), bodyYaw(), points[next])) {
                ++next;
                if (reached) *reached = next;
                continue;
            }
            if (engine_.time() >= deadline_) {
                steering_.release();
                return failWalk("castle time limit on the way to " + what + " at " +
                                at(bodyPosition()));
            }
            frame();
            const float left = remaining(bodyPosition());
            // Only a gain of more than kProgress restarts the clock: with a best of 12.0, 11.6
            // left does not count but 11.4 does. Moving to and fro therefore still ends as stuck.
            if (left < best - kProgress) {
                best = left;
                bestAt = engine_.time();
            } else if (engine_.time() - bestAt > options_.stuckSeconds) {
                steering_.release();
                return failWalk(stuck(what, points[next]));
            }
        }
        steering_.release();
        return Walk::Arrived;
    }

    std::string stuck(const std::string& what, glm::vec3 target) const {
        std::string why = "stuck for " + number(options_.stuckSeconds) + " s at " +
                          at(bodyPosition()) + " on the way to " + what + ", next point " +
                          at(target) + "; last 5 s:";
        // One position a second, oldest first.
        float shown = -1.0f;
        // The history holds an entry for each frame run here; the negative start value lets the
        // oldest through, and later ones follow at least a second apart.
        for (const auto& [time, p] : history_) {
            if (shown >= 0.0f && time - shown < 1.0f) continue;
            shown = time;
            why += ' ';
            why += at(p);
        }
        return why;
    }

    // ---- the frame ----

    void frame() {
        engine_.runFrame(Engine::kHeadlessFrame);
        const GameObject* b = body();
        if (!b) {
            // Without a body there is nothing to measure from. Clearing this keeps the next body's
            // first position from being counted as a walk from the old one.
            last_.reset();
            return;
        }
        const glm::vec3 p = b->transform().position();
        // A jump of more than a few units is a new scene's start, not a walk.
        if (last_ && glm::distance(*last_, p) < 3.0f) report_.walked += glm::distance(*last_, p);
        last_ = p;
        history_.emplace_back(engine_.time(), p);
        while (!history_.empty() && history_.front().first < engine_.time() - 5.0f)
            history_.pop_front();
    }

    // Looked up by path on each call, so no pointer is kept across a change of scene.
    GameObject* body() const { return engine_.find(kPlayer); }
    glm::vec3 bodyPosition() const {
        const GameObject* b = body();
        // The origin stands in for a missing body; walk() tests for the body first, so it does not
        // steer from this value.
        return b ? b->transform().position() : glm::vec3(0.0f);
    }
    float bodyYaw() const {
        const GameObject* b = body();
        return b ? b->transform().eulerAngles().y : 0.0f;
    }

    bool closeIntroductions(std::initializer_list<std::string_view> buttons) {
        for (std::string_view button : buttons) {
            if (active(button) && !act("press " + inQuotes(button) + "\nframes 1")) return false;
        }
        return true;
    }

    // Presses an answer that the bank marks right or wrong, once the question can be answered.
    bool answer(bool wrong) {
        const std::string_view panel =
            loaded(kLabirintoScene) ? quiz::kDungeonPanel : quiz::kRoomsPanel;
        const bool ready = waitUntil(
            [&] {
                // One active, interactable button is enough to count the question as ready.
                for (std::string_view name : quiz::kAnswerButtons) {
                    const GameObject* button =
                        engine_.find(std::string(panel) + "/" + std::string(name));
                    const Button* b = button ? button->getComponent<Button>() : nullptr;
                    if (b && b->interactable && button->activeInHierarchy()) return true;
                }
                return false;
            },
            "the answers of the question");
        if (!ready || !act(wrong ? "answer wrong\nframes 1" : "answer right\nframes 1"))
            return false;
        // Counts what the bot chose to press, before the game has shown any outcome.
        ++(wrong ? report_.wrong : report_.right);
        return true;
    }

    // Runs script lines through the runner; a script error fails the castle with its message.
    bool act(const std::string& lines) {
        std::ostringstream out;
        std::ostringstream err;
        ScriptRunOptions options;
        options.out = &out;
        options.err = &err;
        options.afterFrame = [this](Engine&) { observeAfterScriptFrame(); };
        if (runScriptText(lines, kScriptName, engine_, options) == kScriptPassed) return true;
        std::string why = err.str();
        // "autoplay:LINE: message": the message alone.
        const std::size_t start = why.find(": ");
        // The first colon followed by a space ends the prefix: autoplay:2: no such button becomes
        // no such button.
        if (why.starts_with(kScriptName) && start != std::string::npos) why.erase(0, start + 2);
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return fail(why.empty() ? "a step failed: " + lines : why);
    }

    // The runner advances these frames itself, without frame(). Dropping the last position leaves
    // the movement during them out of the distance walked.
    void observeAfterScriptFrame() { last_.reset(); }

    bool waitUntil(const std::function<bool()>& done, const std::string& what) {
        // The earlier of the two limits applies: at time 100 with the castle's limit at 110 the
        // wait ends at 110, with 500 it ends at 130. The condition is tested before the clock, so
        // one that already holds costs no frame.
        const float until = std::min(deadline_, engine_.time() + kStepLimit);
        while (!done()) {
            if (engine_.time() >= until) {
                return fail("gave up waiting for " + what + " (" +
                            (until >= deadline_ ? "castle time limit" : "step time limit") + ")");
            }
            frame();
        }
        return true;
    }

    // Lets up to `seconds` pass until `done`; false (no failure noted) if it never is.
    bool waitFor(float seconds, const std::function<bool()>& done) {
        // The castle's limit is not consulted here, so this is meant for waits of a few seconds.
        const float until = engine_.time() + seconds;
        while (!done()) {
            if (engine_.time() >= until) return false;
            frame();
        }
        return true;
    }

    Walk failWalk(std::string why) {
        fail(std::move(why));
        return Walk::Failed;
    }

    bool fail(std::string why) {
        // Lets go of the sticks so that no input stays held after a failure. The first reason is
        // kept, because it is the cause and later ones may only follow from it. Returning false
        // allows callers to write return fail(...).
        steering_.release();
        if (report_.reason.empty()) report_.reason = std::move(why);
        return false;
    }

    bool active(std::string_view path) const {
        const GameObject* object = engine_.find(path);
        // A path that finds nothing counts as inactive, so conditions can be polled before a scene
        // has built its objects.
        return object && object->activeInHierarchy();
    }
    bool loaded(std::string_view scene) const {
        // While a load is pending the old scene can still be the active one, so the name alone
        // would be true too early.
        return engine_.activeSceneName() == scene && !engine_.loadPending();
    }

    Engine& engine_;
    const Castle& castle_;
    const CastlePlayOptions& options_;
    float deadline_;
    CastleReport& report_;
    StickSteering steering_;
    int dungeonMistakes_;
    int finalMistakes_;
    RoomsLayout layout_;
    // The last waypoint reached in the rooms. pathTo() starts from it, so a walk that leaves the
    // routes must come back to this point.
    Waypoint at_;
    // Empty after script frames or when there is no body; the next frame then sets a new position
    // without adding distance.
    std::optional<glm::vec3> last_;
    std::deque<std::pair<float, glm::vec3>> history_;
};

}  // namespace

CastleReport playCastle(Engine& engine, const Castle& castle, const CastlePlayOptions& options) {
    CastleReport report;
    report.castle = castle.sceneName;
    // The returned bool is not needed, because success and the reason for a failure are both in
    // the report, which the player fills by reference.
    Player(engine, castle, options, report).play();
    return report;
}

}  // namespace castelli
