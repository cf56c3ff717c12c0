/*
 * Turns a generated maze into scene objects and hides a letter pad in it for each solution letter
 * still to find. At creation the builder copies the solution and sizes the grid; after a delay
 * Generate makes the maze, layOut copies the templates and records the dead ends, and Ritardo
 * places the pads, which is why it must follow layOut. The free spots are held as two parallel
 * lists, xi and zi, from which placePad takes one pair per pad, turning to spareSpot when none is
 * left. The lists, the letter table, the clock and its running flag are class-wide, so they
 * outlive a single builder.
 */
#include "maze/MazeSpawner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>

#include "maze/Risposta.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/StateRegistry.h"
#include "quiz/ParserXML.h"

namespace castelli {

// placePad treats an absent table and an empty one alike. awake makes it empty and layOut fills
// it, so a pad asked for between the two finds no template.
std::optional<std::map<char, ObjectRef>> MazeSpawner::lettereTemplates;
std::vector<float> MazeSpawner::xi;
std::vector<float> MazeSpawner::zi;
// Timer and bolean are references into the object that levelState() returns, so a write through
// either name changes the shared level state. They are bound while statics are initialised, so
// that object must already exist by then and must outlive them.
float& MazeSpawner::Timer = levelState().Timer;
bool& MazeSpawner::bolean = levelState().bolean;

namespace {

constexpr std::string_view kLog = "MAZE";
constexpr float kGap = 0.2f;
constexpr std::string_view kPadTag = "Lettera";

float gapOf(bool addGaps) {
    return addGaps ? kGap : 0.0f;
}

glm::quat yaw(float degrees) {
    return quatFromEuler({0.0f, degrees, 0.0f});
}

/// Cells reached from (0, 0) through open boundaries (closed when either side has its flag).
std::vector<bool> reachableCells(const BasicMazeGenerator& maze) {
    const int rows = maze.RowCount();
    const int columns = maze.ColumnCount();
    // One flag per cell, row by row: with 11 columns, cell (2, 3) has index 2 * 11 + 3 = 25.
    std::vector<bool> seen(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    auto index = [columns](int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(c);
    };
    std::deque<std::pair<int, int>> todo{{0, 0}};
    // A cell is marked when it is queued, not when it is taken out, so none enters the queue
    // twice. Writing the first flag needs a grid of at least one cell.
    seen[0] = true;
    while (!todo.empty()) {
        const auto [r, c] = todo.front();
        todo.pop_front();
        for (Direction d : kNeighbourOrder) {
            const int nr = r + rowStep(d);
            const int nc = c + columnStep(d);
            // The range tests must stand before the lookup: with 11 columns, row 2 and column -1
            // would give index 21, which is cell (1, 10).
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns || seen[index(nr, nc)]) continue;
            // A closed boundary may carry its flag on just one of its two cells, so both are
            // asked.
            if (maze.GetMazeCell(r, c).hasWall(d) || maze.GetMazeCell(nr, nc).hasWall(opposite(d)))
                continue;
            seen[index(nr, nc)] = true;
            todo.emplace_back(nr, nc);
        }
    }
    return seen;
}

}  // namespace

// ---- layout rules ----

int mazeSideForLetters(int letters) {
    // The tests run upwards, so each needs just its upper limit. An empty solution also gets 11,
    // or 121 cells; 13 letters or more get 14, or 196 cells.
    if (letters < 10) return 11;
    if (letters <= 11) return 12;
    if (letters == 12) return 13;
    return 14;
}

// With 5-unit cells and the gap the step is 5.2, so row 2, column 3 lies at (15.6, 0, 10.4).
// layOut works out the same position with its own expressions; a change here must be made there
// too, or spare pads drift off the floor tiles.
glm::vec3 mazeCellPosition(int row, int column, float cellWidth, float cellHeight, bool addGaps) {
    const float g = gapOf(addGaps);
    return {static_cast<float>(column) * (cellWidth + g), 0.0f,
            static_cast<float>(row) * (cellHeight + g)};
}

std::string formatLevelClock(float seconds) {
    // Whole seconds, the fraction dropped; a clock that went wrong reads zero.
    long long t = 0;
    // Converting a float beyond the range of long long is undefined, so the value is capped first,
    // at about a billion hours. That also keeps the text well inside its 48 characters.
    if (std::isfinite(seconds) && seconds > 0.0f)
        t = static_cast<long long>(std::min(seconds, 3.6e12f));
    // For 3725.9 seconds t is 3725: 1 hour, 62 % 60 = 2 minutes and 5 seconds, written "01:02:05".
    const long long hours = t / 3600;
    const int minutes = static_cast<int>(t / 60 % 60);
    const int secs = static_cast<int>(t % 60);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", hours, minutes, secs);
    return text;
}

// ---- moments ----

void MazeSpawner::awake() {
    Engine& e = engine();
    // The class needs its namespace here because the string member Risposta hides it inside
    // MazeSpawner.
    GameObject* holder = e.find(castelli::Risposta::kObjectName);
    const castelli::Risposta* enigma =
        holder ? holder->getComponent<castelli::Risposta>() : nullptr;
    // Returning here also skips the letter table and the clock: bolean keeps the value it had, and
    // tmr stays unset, which showClock allows for.
    if (!enigma) {
        logDebug(kLog, "no enigma controller: the dungeon keeps its configured size");
        return;
    }
    bolean = false;
    // Drops the table an earlier builder may have left, so its templates cannot be copied into
    // this level.
    lettereTemplates.emplace();

    Risposta = enigma->risposta_ans;
    // The default alfabeto keys are upper case and the later lookups are exact. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    for (char& ch : Risposta) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    cont = static_cast<int>(Risposta.size());
    // The size comes from the whole solution, before Ritardo stars out found letters, so a resumed
    // level gets a grid of the same side as a new one.
    Rows = Columns = mazeSideForLetters(cont);

    PanelTimer = e.find("Canvas/Timer");
    GameObject* label = PanelTimer ? PanelTimer->child("Text") : nullptr;
    tmr = label ? label->getComponent<Text>() : nullptr;
    // Written once here because fixedUpdate refreshes the label just while the clock runs.
    showClock();
}

void MazeSpawner::start() {
    // The method is named by a string here and in the registration at the end of the file, so a
    // rename must change both.
    invoke("Generate", kGenerateDelay);
}

void MazeSpawner::update(float /*dt*/) {
    // The back key is read each physics step, before the clock moves; a frame too short for a
    // step would miss it, so it is also read here once the frame's steps are over.
    if (backKeyDown() && backHandledFrame_ != engine().frameCount()) leaveForHome();
}

void MazeSpawner::fixedUpdate(float dt) {
    if (backKeyDown() && backHandledFrame_ != engine().frameCount()) leaveForHome();
    // leaveForHome clears bolean, so a step that acts on the back key adds no time to the clock.
    if (!bolean) return;
    Timer += gameClockIncrement(dt);
    showClock();
}

void MazeSpawner::leaveForHome() {
    // Several physics steps and update can fall in one frame while the key still reads as down;
    // the stored frame number lets the first of them act and stops the others from saving and
    // loading again.
    backHandledFrame_ = engine().frameCount();
    saveLevelInProgress();  // nothing is lost on the back key: choosing the castle resumes it
    engine().loadScene(kHomeScene);
    bolean = false;
}

void MazeSpawner::showClock() {
    if (Text* label = tmr.get()) label->text = formatLevelClock(Timer);
}

// ---- building ----

void MazeSpawner::Generate() {
    // Seeding restarts the shared generator, which placePad also draws from, so the pad spots as
    // well as the maze depend on RandomSeed. With FullRandom the generator goes on from wherever
    // it stands.
    if (!FullRandom) Random::shared().seed(static_cast<std::uint32_t>(RandomSeed));

    mMazeGenerator = makeMazeGenerator(Algorithm, Rows, Columns);
    // Leaving here skips layOut and Ritardo as well, so this call neither renews the spot lists
    // nor hides the cover nor places a pad.
    if (!mMazeGenerator) {
        logWarning(kLog, "algorithm " + std::to_string(static_cast<int>(Algorithm)) +
                             " is not a maze generator: no dungeon is built");
        return;
    }
    mMazeGenerator->GenerateMaze();
    layOut();
    faceOpenCorridor();
    Ritardo();
}

// Counts steps rather than cells: 0 means that side of the starting cell is closed. From column 0,
// with open boundaries up to column 3 and a wall behind it, the result is 3. The edge of the grid
// ends a run even where no wall is flagged.
int MazeSpawner::openRun(int row, int column, Direction d) const {
    const BasicMazeGenerator& maze = *mMazeGenerator;
    int run = 0;
    for (int r = row, c = column;; ++run) {
        const int nr = r + rowStep(d), nc = c + columnStep(d);
        if (nr < 0 || nr >= maze.RowCount() || nc < 0 || nc >= maze.ColumnCount()) break;
        if (maze.GetMazeCell(r, c).hasWall(d) || maze.GetMazeCell(nr, nc).hasWall(opposite(d)))
            break;
        r = nr;
        c = nc;
    }
    return run;
}

void MazeSpawner::faceOpenCorridor() {
    GameObject* player = engine().find("FPSController");
    if (!player || !mMazeGenerator) return;
    const glm::vec3 at = player->transform().position();
    const float pitch = CellWidth + gapOf(AddGaps);
    const int row = static_cast<int>(std::lround(at.z / pitch));
    const int column = static_cast<int>(std::lround(at.x / pitch));
    if (row < 0 || row >= mMazeGenerator->RowCount() || column < 0 ||
        column >= mMazeGenerator->ColumnCount())
        return;
    // The longest open way out of the cell, looking along +z (yaw 0) when it ties.
    const std::pair<Direction, float> sides[4] = {{Direction::Front, 0.0f},
                                                  {Direction::Right, 90.0f},
                                                  {Direction::Back, 180.0f},
                                                  {Direction::Left, 270.0f}};
    // Starting at 0 with a strict comparison means a closed side cannot win, and an equal run does
    // not replace an earlier one. Runs of 3 to the front, 3 to the right and 5 to the back give
    // 180; with all four sides closed the player keeps the present yaw.
    int best = 0;
    float yaw = player->transform().localEulerAngles().y;
    for (const auto& [side, sideYaw] : sides) {
        const int run = openRun(row, column, side);
        if (run > best) {
            best = run;
            yaw = sideYaw;
        }
    }
    // Replaces the yaw alone; the tilt about the other two axes stays as it was.
    const glm::vec3 e = player->transform().localEulerAngles();
    player->transform().setLocalEulerAngles({e.x, yaw, e.z});
}

void MazeSpawner::layOut() {
    if (!alfabeto.empty() && lettereTemplates) {
        // The shorter list sets how many letters get a template. A letter repeated in alfabeto
        // takes the later entry, since insert_or_assign overwrites.
        const std::size_t count = std::min(alfabeto.size(), LettereTemplates.size());
        for (std::size_t i = 0; i < count; ++i)
            lettereTemplates->insert_or_assign(alfabeto[i], LettereTemplates[i]);
    }
    // The lists are class-wide, so they are emptied before the maze is tested: a call without a
    // maze must not leave the spots of an earlier level behind.
    xi.clear();
    zi.clear();
    if (!mMazeGenerator) return;
    Engine& e = engine();
    GameObject& self = gameObject();
    const BasicMazeGenerator& maze = *mMazeGenerator;
    const float g = gapOf(AddGaps);

    GameObject* floor = Floor.get();
    GameObject* wall = Wall.get();
    GameObject* candle = Candela1.get();
    // Without a Wall template the shift is zero, and the candles, which use it too, are still laid
    // out.
    const glm::vec3 lift = wall ? wall->transform().localPosition() : glm::vec3(0.0f);

    // The size test comes first so that the indexing below stays in range. A single dead template
    // among the 26 means no spot is recorded at all, and each pad then takes the fallback route in
    // placePad.
    bool lettersSet = LettereTemplates.size() >= 26 && GoalTemplate.alive();
    for (std::size_t i = 0; lettersSet && i < 26; ++i) lettersSet = LettereTemplates[i].alive();

    const glm::quat none = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat yaw0 = yaw(0.0f), yaw90 = yaw(90.0f), yaw180 = yaw(180.0f),
                    yaw270 = yaw(270.0f);
    for (int r = 0; r < maze.RowCount(); ++r) {
        for (int c = 0; c < maze.ColumnCount(); ++c) {
            const MazeCell& cell = maze.GetMazeCell(r, c);
            const float x = static_cast<float>(c) * (CellWidth + g);
            const float z = static_cast<float>(r) * (CellHeight + g);
            if (floor) e.instantiate(*floor, {x, 0.0f, z}, none, &self);
            // A wall stands half a cell from the centre: for column 1 at x = 5.2 the right one is
            // at 7.7, while the left one of column 2 is at 10.4 - 2.5 = 7.9. A boundary flagged on
            // both cells therefore gets two walls, the gap apart.
            if (cell.WallRight && wall)
                e.instantiate(*wall, glm::vec3(x + CellWidth * 0.5f, 0.0f, z) + lift, yaw90, &self);
            if (cell.WallFront) {
                if (wall)
                    e.instantiate(*wall, glm::vec3(x, 0.0f, z + CellHeight * 0.5f) + lift, yaw0,
                                  &self);
                // CellHeight / 2.5 is 2 units of 5, half a unit inside the wall at 2.5. Candles go
                // with front and left walls, whether or not there is a Wall template to copy.
                if (candle)
                    e.instantiate(*candle, glm::vec3(x, 0.0f, z + CellHeight / 2.5f) + lift, yaw270,
                                  &self);
            }
            if (cell.WallLeft) {
                if (wall)
                    e.instantiate(*wall, glm::vec3(x - CellWidth * 0.5f, 0.0f, z) + lift, yaw270,
                                  &self);
                if (candle)
                    e.instantiate(*candle, glm::vec3(x - CellWidth / 2.5f, 0.0f, z) + lift, yaw270,
                                  &self);
            }
            if (cell.WallBack && wall)
                e.instantiate(*wall, glm::vec3(x, 0.0f, z - CellHeight * 0.5f) + lift, yaw180,
                              &self);
            if (cell.IsGoal && lettersSet) {
                // A dead end is dropped when its column and its row are both in the lists, even
                // from two different spots: after (1, 1), (1, 2) and (2, 1), cell (2, 2) is
                // dropped. Exact float comparison works because equal indices go through the same
                // arithmetic.
                const bool newX = std::find(xi.begin(), xi.end(), x) == xi.end();
                const bool newZ = std::find(zi.begin(), zi.end(), z) == zi.end();
                // Row 0 and column 0 yield no spot; spareSpot keeps to the same rule by starting
                // at 1. Both lists grow together, so equal indices describe one spot.
                if ((newX || newZ) && x != 0.0f && z != 0.0f) {
                    xi.push_back(x);
                    zi.push_back(z);
                }
            }
        }
    }
    if (GameObject* pillar = Pillar.get()) {
        // Corners outnumber cells by one along each side, hence the "<=": an 11 x 11 maze gets 144
        // pillars, the first at (-2.5, -2.5) for 5-unit cells.
        for (int r = 0; r <= maze.RowCount(); ++r) {
            for (int c = 0; c <= maze.ColumnCount(); ++c) {
                const glm::vec3 at(static_cast<float>(c) * (CellWidth + g) - CellWidth * 0.5f, 0.0f,
                                   static_cast<float>(r) * (CellHeight + g) - CellHeight * 0.5f);
                e.instantiate(*pillar, at, none, &self);
            }
        }
    }
    logDebug(kLog, std::to_string(maze.RowCount()) + " x " + std::to_string(maze.ColumnCount()) +
                       " maze laid out, " + std::to_string(xi.size()) + " pad spots");
}

void MazeSpawner::Ritardo() {
    GameObject* cover = engine().find("Canvas Background");
    if (!cover) {
        logDebug(kLog, "no \"Canvas Background\": no pad is placed");
        return;
    }
    cover->setActive(false);

    salvato = ParserXML::GetAppoggio();
    for (char& ch : salvato) {
        // Each saved letter stars one occurrence, the first still unstarred, so a repeated letter
        // has to be saved as often as it was found. With "CASA" and a saved "A-", the solution
        // becomes "C*SA" and pads are placed for C, S and A.
        const std::size_t at = Risposta.find(ch);
        if (ch == '-' || ch == '*' || at == std::string::npos) continue;
        Risposta[at] = '*';
        ch = '*';
    }
    for (const char ch : std::string(Risposta)) {
        if (ch != '*') placePad(ch, true);
    }
    // A level resumed with every letter found goes on where it was saved: at the enigma board,
    // opened as the last right answer opens it.
    if (!Risposta.empty() && Risposta.find_first_not_of('*') == std::string::npos) {
        GameObject* canvas = engine().find("Canvas");
        if (appoggio* quiz = canvas ? canvas->getComponent<appoggio>() : nullptr)
            quiz->win();
        else
            logWarning(kLog, "every letter is found but there is no quiz to open the board");
    }
}

void MazeSpawner::setPosition(std::string letter) {
    if (letter.empty()) return;
    placePad(letter.front(), true);
}

void MazeSpawner::setPositionStatic(std::string letter) {
    if (letter.empty()) return;
    placePad(letter.front(), false);
}

// needTable decides what a missing letter table means. When true, no pad is made but a drawn spot
// is still used up, and with no spots left the call does nothing. When false, the letter is looked
// up regardless, and a miss logs a warning and leaves the spots as they were.
void MazeSpawner::placePad(char letter, bool needTable) {
    const bool haveTable = lettereTemplates && !lettereTemplates->empty();
    const std::string name(1, letter);
    auto findTemplate = [&]() -> GameObject* {
        if (!lettereTemplates) return nullptr;
        const auto entry = lettereTemplates->find(letter);
        return entry == lettereTemplates->end() ? nullptr : entry->second.get();
    };

    if (xi.empty() || zi.empty()) {
        // Every spot is used up (or the maze gave none): the letter still needs a pad, or the
        // level could not be won.
        if (needTable && !haveTable) return;
        GameObject* pad = findTemplate();
        if (!pad) {
            logWarning(kLog, "no pad template for '" + name + "': the letter is not placed");
            return;
        }
        const std::optional<glm::vec3> spot = spareSpot();
        if (!spot) {
            logWarning(kLog, "no free cell left for a pad of '" + name + "'");
            return;
        }
        logWarning(kLog, "no free pad spot left: '" + name + "' goes to another reachable cell");
        engine().instantiate(*pad, *spot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject());
        return;
    }

    const std::size_t count = std::min(xi.size(), zi.size());
    // The upper bound is excluded, so 3 spots give k from 0 to 2. Taking the smaller size keeps k
    // valid for both lists.
    const auto k = static_cast<std::size_t>(Random::shared().range(0, static_cast<int>(count)));
    if (!needTable || haveTable) {
        GameObject* pad = findTemplate();
        if (!pad) {
            logWarning(kLog, "no pad template for '" + name + "': the letter is not placed");
            return;
        }
        engine().instantiate(*pad, {xi[k], kPadHeight, zi[k]}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                             &gameObject());
    }
    // The same index must leave both lists, or the later x and z values would no longer belong
    // together. A used spot is not given back when its pad moves on.
    xi.erase(xi.begin() + static_cast<std::ptrdiff_t>(k));
    zi.erase(zi.begin() + static_cast<std::ptrdiff_t>(k));
}

std::optional<glm::vec3> MazeSpawner::spareSpot() {
    if (!mMazeGenerator) return std::nullopt;
    const BasicMazeGenerator& maze = *mMazeGenerator;
    const float g = gapOf(AddGaps);
    const int rows = maze.RowCount();
    const int columns = maze.ColumnCount();
    std::vector<bool> taken(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    auto mark = [&](glm::vec3 at) {
        // Positions are cell centres, so rounding finds the cell even for someone standing off
        // centre: x = 14 at a step of 5.2 is 2.69, column 3.
        const long c = std::lround(at.x / (CellWidth + g));
        const long r = std::lround(at.z / (CellHeight + g));
        if (r >= 0 && r < rows && c >= 0 && c < columns)
            taken[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(c)] = true;
    };
    for (GameObject* child : gameObject().children()) {
        // A pad already due for destruction does not block its cell, so another letter may be
        // placed there.
        if (child->compareTag(kPadTag) && !child->destroyPending())
            mark(child->transform().position());
    }
    // Not under the player's feet either: the pad would be touched before it is seen.
    if (GameObject* player = engine().find("FPSController")) mark(player->transform().position());

    const std::vector<bool> reachable = reachableCells(maze);
    std::vector<glm::vec3> cells;
    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c < columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                                  static_cast<std::size_t>(c);
            // Reachability matters because a pad behind closed walls could not be collected.
            if (!reachable[i] || taken[i]) continue;
            glm::vec3 at = mazeCellPosition(r, c, CellWidth, CellHeight, AddGaps);
            at.y = kPadHeight;
            cells.push_back(at);
        }
    }
    if (cells.empty()) return std::nullopt;
    return cells[static_cast<std::size_t>(
        Random::shared().range(0, static_cast<int>(cells.size())))];
}

CASTELLI_REGISTER_COMPONENT(MazeSpawner, [](auto& ops) {
    ops.add("Generate", &MazeSpawner::Generate)
        .add("Ritardo", &MazeSpawner::Ritardo)
        .add("setPosition", &MazeSpawner::setPosition)
        .add("setPositionStatic", &MazeSpawner::setPositionStatic)
        .add("SetRisposta", &MazeSpawner::SetRisposta)
        .add("SetTime", [](MazeSpawner&, const OpArg& arg) {
            if (const std::optional<float> time = opArgToFloat(arg)) MazeSpawner::SetTime(*time);
        });
});

// These four are static and are read without a builder; the fields below are read from the
// component on the object named kObjectName. Each reader runs when asked, so it reports the value
// of that moment.
CASTELLI_REGISTER_STATE("MazeSpawner.Timer", [] { return nlohmann::json(MazeSpawner::Timer); });
CASTELLI_REGISTER_STATE("MazeSpawner.bolean", [] { return nlohmann::json(MazeSpawner::bolean); });
CASTELLI_REGISTER_STATE("MazeSpawner.xi", [] { return nlohmann::json(MazeSpawner::xi); });
CASTELLI_REGISTER_STATE("MazeSpawner.zi", [] { return nlohmann::json(MazeSpawner::zi); });
// "#field" turns the member's name into text, so the entry for cont is published as
// "MazeSpawner.cont"; renaming a member renames its published key.
#define CASTELLI_MAZE_FIELD(field)                                 \
    CASTELLI_REGISTER_FIELD(MazeSpawner, "MazeSpawner." #field,    \
                            std::string(MazeSpawner::kObjectName), \
                            [](const MazeSpawner& c) { return nlohmann::json(c.field); })
CASTELLI_MAZE_FIELD(Risposta);
CASTELLI_MAZE_FIELD(cont);
CASTELLI_MAZE_FIELD(Rows);
CASTELLI_MAZE_FIELD(Columns);
CASTELLI_MAZE_FIELD(FullRandom);
#undef CASTELLI_MAZE_FIELD

}  // namespace castelli
