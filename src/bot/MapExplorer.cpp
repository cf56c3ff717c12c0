#include "bot/MapExplorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "bot/StickSteering.h"
#include "navigation/Castles.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

constexpr std::string_view kScriptName = "explore";
constexpr std::string_view kGrid = "Canvas/Pianta/Griglia";

/// The map as drawn: which cells show, which boundaries carry a wall, where the pads and the
/// player are. Cells are counted from the bottom-left corner of the drawing.
struct DrawnMap {
    float cellPx = 0.0f;
    int side = 0;
    std::vector<char> seen;  // side * side
    std::set<std::tuple<int, int, char>>
        walls;                      // (row, column, 'v') left side; (row, col, 'h') lower
    std::vector<glm::ivec2> pads;   // (column, row)
    glm::vec2 at{0.0f};             // the player, in cells
    glm::vec2 heading{0.0f, 1.0f};  // where the arrow points, x right, y up
    bool valid = false;

    bool inside(glm::ivec2 cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < side && cell.y < side;
    }
    bool isSeen(glm::ivec2 cell) const {
        return inside(cell) && seen[static_cast<std::size_t>(cell.y * side + cell.x)] != 0;
    }
    /// Whether a wall is drawn between `cell` and its neighbour along `step`.
    bool walled(glm::ivec2 cell, glm::ivec2 step) const {
        if (step.x != 0) {
            const int column = step.x > 0 ? cell.x + 1 : cell.x;
            return walls.contains({cell.y, column, 'v'});
        }
        const int row = step.y > 0 ? cell.y + 1 : cell.y;
        return walls.contains({row, cell.x, 'h'});
    }
};

glm::vec2 placeOf(const GameObject& piece) {
    const auto* rect = piece.getComponent<RectTransform>();
    return rect ? rect->anchoredPosition : glm::vec2(0.0f);
}

DrawnMap readMap(const Engine& engine) {
    DrawnMap map;
    const GameObject* grid = engine.find(kGrid);
    const GameObject* cells = grid ? grid->child("Celle") : nullptr;
    const GameObject* player = grid ? grid->child("Sopra") : nullptr;
    player = player ? player->child("Giocatore") : nullptr;
    if (!cells || !player || cells->children().empty()) return map;
    const auto* gridRect = grid->getComponent<RectTransform>();
    const auto* tile = cells->children().front()->getComponent<RectTransform>();
    if (!gridRect || !tile) return map;
    map.cellPx = tile->sizeDelta.x + 2.0f;  // tiles leave a hair between them
    map.side = static_cast<int>(std::lround(gridRect->sizeDelta.x / map.cellPx));
    map.seen.assign(static_cast<std::size_t>(map.side * map.side), 0);
    const float half = gridRect->sizeDelta.x * 0.5f;
    auto cellAt = [&](glm::vec2 p) {
        return glm::ivec2(std::floor((p.x + half) / map.cellPx),
                          std::floor((p.y + half) / map.cellPx));
    };
    for (const GameObject* cell : cells->children()) {
        const glm::ivec2 c = cellAt(placeOf(*cell));
        if (map.inside(c)) map.seen[static_cast<std::size_t>(c.y * map.side + c.x)] = 1;
    }
    if (const GameObject* walls = grid->child("Muri")) {
        for (const GameObject* wall : walls->children()) {
            const auto* rect = wall->getComponent<RectTransform>();
            if (!rect) continue;
            const glm::vec2 p = placeOf(*wall) + half;
            if (rect->sizeDelta.x < rect->sizeDelta.y) {
                map.walls.insert({static_cast<int>(std::floor(p.y / map.cellPx)),
                                  static_cast<int>(std::lround(p.x / map.cellPx)), 'v'});
            } else {
                map.walls.insert({static_cast<int>(std::lround(p.y / map.cellPx)),
                                  static_cast<int>(std::floor(p.x / map.cellPx)), 'h'});
            }
        }
    }
    if (const GameObject* marks = grid->child("Segni")) {
        for (const GameObject* mark : marks->children())
            if (mark->name() == "Segnaposto") map.pads.push_back(cellAt(placeOf(*mark)));
    }
    map.at = (placeOf(*player) + half) / map.cellPx;
    if (const Image* arrow = player->getComponent<Image>()) {
        const float turn = glm::radians(arrow->rotation);
        map.heading = {std::sin(turn), std::cos(turn)};
    }
    map.valid = true;
    return map;
}

constexpr glm::ivec2 kSteps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

/// The first cell of the shortest way to the nearest pad on the map, or else to the nearest
/// cell not seen yet behind an open side; the player's own cell when there is nowhere to go.
glm::ivec2 nextCell(const DrawnMap& map) {
    const glm::ivec2 start(std::floor(map.at.x), std::floor(map.at.y));
    if (!map.inside(start)) return start;
    const std::set<std::pair<int, int>> pads = [&] {
        std::set<std::pair<int, int>> out;
        for (glm::ivec2 p : map.pads) out.insert({p.x, p.y});
        return out;
    }();
    for (const bool toPads : {true, false}) {
        if (toPads && pads.empty()) continue;
        std::vector<int> from(static_cast<std::size_t>(map.side * map.side), -1);
        auto index = [&](glm::ivec2 c) { return static_cast<std::size_t>(c.y * map.side + c.x); };
        std::deque<glm::ivec2> todo{start};
        from[index(start)] = static_cast<int>(index(start));
        while (!todo.empty()) {
            const glm::ivec2 cell = todo.front();
            todo.pop_front();
            const bool goal = toPads ? pads.contains({cell.x, cell.y}) : !map.isSeen(cell);
            if (goal && cell != start) {
                glm::ivec2 step = cell;
                while (from[index(step)] != static_cast<int>(index(start))) {
                    const int back = from[index(step)];
                    step = {back % map.side, back / map.side};
                }
                return step;
            }
            if (!map.isSeen(cell)) continue;  // the way goes no further than what is known
            for (glm::ivec2 d : kSteps) {
                const glm::ivec2 next = cell + d;
                if (!map.inside(next) || from[index(next)] >= 0 || map.walled(cell, d)) continue;
                from[index(next)] = static_cast<int>(index(cell));
                todo.push_back(next);
            }
        }
    }
    return start;
}

float clockSeconds(const Engine& engine) {
    const GameObject* clock = engine.find("Canvas/Timer/Text");
    const Text* text = clock ? clock->getComponent<Text>() : nullptr;
    int h = 0, m = 0, s = 0;
    if (!text || std::sscanf(text->text.c_str(), "%d:%d:%d", &h, &m, &s) != 3) return 0.0f;
    return static_cast<float>(h * 3600 + m * 60 + s);
}

class Walker {
  public:
    Walker(Engine& engine, const Castle& castle, float timeLimit, ExploreReport& report)
        : engine_(engine), castle_(castle), deadline_(timeLimit), report_(report) {}

    void walk() {
        if (!act("load Home\nframes 1\npress \"Canvas/Panel/" + std::string(castle_.homeButton) +
                 "\""))
            return;
        if (!waitFor(
                [&] {
                    return engine_.activeSceneName() == kLabirintoScene && !engine_.loadPending();
                },
                "the dungeon"))
            return;
        // The dungeon is built behind its cover; then the two introductions.
        if (!waitFor([&] { return !active("Canvas Background"); }, "the dungeon to be built") ||
            !act("press \"Canvas Intro/Panel/Button\"\nframes 1\npress Canvas/Introduzione/Button\n"
                 "frames 1"))
            return;
        deadline_ += engine_.time();
        if (!waitFor([&] { return readMap(engine_).valid; }, "the map")) return;
        glm::vec2 lastAt{-1.0f};
        float stillSince = engine_.time();
        while (!active("Canvas/Game Over")) {
            if (engine_.time() > deadline_) {
                report_.reason = "time limit";
                break;
            }
            if (active("Canvas/Panel")) {
                if (!answer()) return;
                continue;
            }
            if (!active("Canvas/Pianta") && !act("press Canvas/Mappa")) return;
            const DrawnMap map = readMap(engine_);
            const glm::ivec2 here(std::floor(map.at.x), std::floor(map.at.y));
            // The cell walked to stays the aim until it is reached (or no longer next door), so
            // a player on the line between two cells does not waver between them.
            const glm::ivec2 gap = aim_ - here;
            const bool reached = glm::length(map.at - (glm::vec2(aim_) + 0.5f)) < 0.2f;
            if (!aiming_ || reached || std::abs(gap.x) + std::abs(gap.y) > 1 ||
                map.walled(from_, aim_ - from_)) {
                from_ = here;
                aim_ = nextCell(map);
                aiming_ = true;
            }
            // Along the middle of the corridor: back to the middle of the cell left first, so
            // no corner is clipped.
            const glm::ivec2 step = aim_ - from_;
            const glm::vec2 middle = glm::vec2(from_) + 0.5f;
            const float off =
                step.x != 0 ? std::abs(map.at.y - middle.y) : std::abs(map.at.x - middle.x);
            const glm::vec2 target = off > 0.18f ? middle : glm::vec2(aim_) + 0.5f;
            // Stuck against something: the way is planned again from where the player stands.
            if (glm::length(map.at - lastAt) > 0.05f) {
                lastAt = map.at;
                stillSince = engine_.time();
            } else if (engine_.time() - stillSince > 2.0f) {
                aiming_ = false;
                stillSince = engine_.time();
            }
            // The map's arrow gives the heading as the body's yaw: 0 up the map, 90 to the right.
            const float yaw = glm::degrees(std::atan2(map.heading.x, map.heading.y));
            if (aim_ == from_ && reached)
                steering_.release();
            else
                steering_.steer({map.at.x, 0.0f, map.at.y}, yaw, {target.x, 0.0f, target.y});
            engine_.runFrame(Engine::kHeadlessFrame);
        }
        stop();
    }

  private:
    bool answer() {
        stop();
        if (!waitFor([&] { return answersOpen() || !active("Canvas/Panel"); }, "the answers"))
            return false;
        if (active("Canvas/Panel") && !act("answer right\nframes 1")) return false;
        return waitFor([&] { return !active("Canvas/Panel"); }, "the question to close");
    }

    bool answersOpen() const {
        const GameObject* first = engine_.find("Canvas/Panel/Risposta 1");
        const Button* button = first ? first->getComponent<Button>() : nullptr;
        return button && button->interactable;
    }

    void stop() { steering_.release(); }

    bool act(const std::string& lines) {
        std::ostringstream out, err;
        ScriptRunOptions options;
        options.out = &out;
        options.err = &err;
        if (runScriptText(lines, kScriptName, engine_, options) == kScriptPassed) return true;
        report_.reason = err.str();
        while (!report_.reason.empty() && report_.reason.back() == '\n') report_.reason.pop_back();
        return false;
    }

    bool waitFor(const std::function<bool()>& done, const std::string& what) {
        const float until = engine_.time() + 20.0f;
        while (!done()) {
            if (engine_.time() > until) {
                report_.reason = "gave up waiting for " + what;
                return false;
            }
            engine_.runFrame(Engine::kHeadlessFrame);
        }
        return true;
    }

    bool active(std::string_view path) const {
        const GameObject* object = engine_.find(path);
        return object && object->activeInHierarchy();
    }

    Engine& engine_;
    const Castle& castle_;
    float deadline_;
    ExploreReport& report_;
    glm::ivec2 from_{0};  // the cell the walk to aim_ started from
    glm::ivec2 aim_{0};   // the cell walked to
    bool aiming_ = false;
    // The sticks, steered in the map's own units (cells); within a tenth of a cell is there.
    StickSteering steering_{engine_.input(),
                            {.turnPerStep = 1.7f, .arriveRadius = 0.1f, .walkWithin = 20.0f}};
};

}  // namespace

ExploreReport explore(Engine& engine, const Castle& castle, float timeLimit) {
    ExploreReport report;
    report.castle = castle.sceneName;
    Walker(engine, castle, timeLimit, report).walk();
    // The figures, as the screen shows them at the end.
    if (const GameObject* strip = engine.find("Canvas/Lettere Vinte")) {
        for (const GameObject* box : strip->children()) {
            ++report.letters;
            const GameObject* text = box->child("Text");
            const Text* label = text ? text->getComponent<Text>() : nullptr;
            if (label && !label->text.empty()) ++report.found;
        }
    }
    const DrawnMap map = readMap(engine);
    report.cells = map.side * map.side;
    for (char seen : map.seen) report.cellsSeen += seen;
    report.gameTime = clockSeconds(engine);
    if (report.reason.empty() && report.found < report.letters) report.reason = "letters missing";
    return report;
}

std::string exploreLine(const ExploreReport& r) {
    std::ostringstream line;
    line << r.castle << ": " << r.found << " of " << r.letters << " letters in " << r.gameTime
         << " s, " << r.cellsSeen << " of " << r.cells << " cells seen, "
         << (r.done() ? std::string("OK") : "FAILED: " + r.reason);
    return line.str();
}

int runExplore(Engine& engine, const std::string& castle, const std::string& language,
               std::ostream& out) {
    const Castle* chosen = castleBySceneName(castle);
    if (!chosen) {
        std::cerr << "castelli explore: no castle named \"" << castle << "\"\n";
        return 2;
    }
    engine.prefs().setString("Lingua", language);
    const ExploreReport report = explore(engine, *chosen, 1800.0f);
    out << exploreLine(report) << "\n";
    return report.done() ? 0 : 1;
}

}  // namespace castelli
