/*
 * Records which cells and walls of the maze the player has seen and draws only those on a map
 * panel. Each update ends in a look, even while the panel is closed: the player's position becomes
 * grid coordinates, lines of sight mark cells and walls in one shared record, and pieces are
 * created just for what is new since the previous look. Letter pads come next, because a pad
 * counts only once its cell is seen, and the player's marker comes last. Drawn pieces stay in
 * place, so opening and closing merely switches the panel.
 */
#include "maze/Mappa.h"

#include <algorithm>
#include <cmath>

#include "maze/BasicMazeGenerator.h"
#include "maze/MazeSpawner.h"
#include "navigation/Avviso.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"

namespace castelli {
namespace {

constexpr Color kFloorColour{92, 84, 74, 255};
constexpr Color kWallColour{236, 226, 206, 255};
constexpr Color kPadColour{232, 170, 56, 255};
constexpr Color kWonColour{70, 190, 96, 255};
constexpr Color kMovedColour{150, 146, 140, 255};
constexpr Color kInk{20, 16, 12, 255};
constexpr Direction kSides[4] = {Direction::Right, Direction::Front, Direction::Left,
                                 Direction::Back};

// Gives a side its bit in the seen-wall byte: Right 1, Front 2, Left 4, Back 8. Start must not be
// passed, since its value 0 would shift by -1, which is undefined.
std::uint8_t bit(Direction d) {
    return static_cast<std::uint8_t>(1u << (static_cast<int>(d) - 1));
}

bool inside(const BasicMazeGenerator& maze, int row, int column) {
    return row >= 0 && row < maze.RowCount() && column >= 0 && column < maze.ColumnCount();
}

/// Whether a wall stands on side `d` of cell (row, column): its own flag, its neighbour's, or
/// the edge of the grid.
bool closed(const BasicMazeGenerator& maze, int row, int column, Direction d) {
    const int r = row + rowStep(d), c = column + columnStep(d);
    if (maze.GetMazeCell(row, column).hasWall(d)) return true;
    // The bounds test comes first, so a side on the grid's edge counts as closed without reading a
    // neighbour. The cell itself is read unchecked: callers must pass one inside the grid.
    return !inside(maze, r, c) || maze.GetMazeCell(r, c).hasWall(opposite(d));
}

/// Whether the inner face of side `d` of the cell turns towards a viewer at `at`.
bool facing(glm::vec2 at, int row, int column, Direction d) {
    // Each side lies on a whole coordinate and the comparison is strict: the Right side of column
    // 2 is the line x = 3, so a viewer at x = 2.9 faces it and one at x = 3.0 does not.
    switch (d) {
        case Direction::Right:
            return at.x < static_cast<float>(column + 1);
        case Direction::Left:
            return at.x > static_cast<float>(column);
        case Direction::Front:
            return at.y < static_cast<float>(row + 1);
        case Direction::Back:
            return at.y > static_cast<float>(row);
        case Direction::Start:
            break;
    }
    return false;
}

// Writes into a sight record that must already have the maze's size, as the indices are not
// checked here. It holds references, so it must not outlive either object; `changed` gathers over
// one whole look whether any flag was new.
struct Marker {
    const BasicMazeGenerator& maze;
    MazeSight& sight;
    bool changed = false;

    void cell(int row, int column) {
        std::uint8_t& seen = sight.cells[static_cast<std::size_t>(row * sight.columns + column)];
        changed = changed || seen == 0;
        seen = 1;
    }
    void wall(int row, int column, Direction d) {
        // Both sides of a shared wall are set together, so testing the near bit is enough to tell
        // whether the wall is new. The mirrored bit also lets drawNew find the wall from whichever
        // cell draws it.
        std::uint8_t& bits = sight.walls[static_cast<std::size_t>(row * sight.columns + column)];
        changed = changed || (bits & bit(d)) == 0;
        bits |= bit(d);
        // The same wall seen from the other side.
        const int r = row + rowStep(d), c = column + columnStep(d);
        if (inside(maze, r, c))
            sight.walls[static_cast<std::size_t>(r * sight.columns + c)] |= bit(opposite(d));
    }
    void facingWalls(glm::vec2 at, int row, int column) {
        for (Direction d : kSides)
            if (closed(maze, row, column, d) && facing(at, row, column, d)) wall(row, column, d);
    }
};

/// Walks a line of sight from `at` along `dir` through the grid until a wall or `reach` cells.
void sightLine(Marker& mark, glm::vec2 at, glm::vec2 dir, int reach) {
    // Steps from one grid line to the next. `nextX` and `nextY` are the distances along the line
    // to the next column and row border, the deltas the distance between two such borders; `dir`
    // must have length 1 for these to be in cells. From (2.5, 3.5) along (0.6, 0.8) they start at
    // 0.83 and 0.625, so row 4 is entered first; nextY then becomes 1.875 and column 3 follows.
    int column = static_cast<int>(std::floor(at.x));
    int row = static_cast<int>(std::floor(at.y));
    const int stepX = dir.x > 0.0f ? 1 : -1;
    const int stepY = dir.y > 0.0f ? 1 : -1;
    // Stands for a border that is never met: a line parallel to an axis keeps this value there, so
    // the other axis is always the nearer one.
    const float inf = 1e30f;
    const float deltaX = dir.x != 0.0f ? std::abs(1.0f / dir.x) : inf;
    const float deltaY = dir.y != 0.0f ? std::abs(1.0f / dir.y) : inf;
    float nextX =
        dir.x != 0.0f ? (static_cast<float>(column + (stepX > 0 ? 1 : 0)) - at.x) / dir.x : inf;
    float nextY =
        dir.y != 0.0f ? (static_cast<float>(row + (stepY > 0 ? 1 : 0)) - at.y) / dir.y : inf;
    // The limit is distance along the line, not a count of cells: with a reach of 7, a line at 45
    // degrees gets about 4.9 columns and 4.9 rows away.
    while (std::min(nextX, nextY) <= static_cast<float>(reach)) {
        const bool acrossX = nextX < nextY;
        const Direction d = acrossX ? (stepX > 0 ? Direction::Right : Direction::Left)
                                    : (stepY > 0 ? Direction::Front : Direction::Back);
        // The wall test must precede the step. Edges of the grid count as closed, so the walk
        // stops there and the indices below stay in range.
        if (closed(mark.maze, row, column, d)) {
            mark.wall(row, column, d);
            return;
        }
        if (acrossX) {
            column += stepX;
            nextX += deltaX;
        } else {
            row += stepY;
            nextY += deltaY;
        }
        mark.cell(row, column);
        mark.facingWalls(at, row, column);
    }
}

}  // namespace

// ---- what is seen ----

void MazeSight::reset(int rowCount, int columnCount) {
    rows = rowCount;
    columns = columnCount;
    // Flags are cleared as well as resized, so everything seen before is forgotten.
    cells.assign(static_cast<std::size_t>(rows * columns), 0);
    walls.assign(static_cast<std::size_t>(rows * columns), 0);
}

bool MazeSight::cellSeen(int row, int column) const {
    // Positions outside the grid count as unseen. An empty record therefore answers false
    // everywhere, which makes drawNew treat everything as new after the first look.
    if (row < 0 || row >= rows || column < 0 || column >= columns) return false;
    return cells[static_cast<std::size_t>(row * columns + column)] != 0;
}

bool MazeSight::wallSeen(int row, int column, int direction) const {
    if (row < 0 || row >= rows || column < 0 || column >= columns) return false;
    return (walls[static_cast<std::size_t>(row * columns + column)] &
            bit(static_cast<Direction>(direction))) != 0;
}

int MazeSight::seenCount() const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), std::uint8_t{1}));
}

bool lookAround(const BasicMazeGenerator& maze, glm::vec2 at, glm::vec2 heading, float fieldDegrees,
                int reach, MazeSight& sight) {
    // A record of another size cannot be indexed with this maze's cells, so it starts afresh
    // before anything is marked.
    if (sight.rows != maze.RowCount() || sight.columns != maze.ColumnCount())
        sight.reset(maze.RowCount(), maze.ColumnCount());
    const int row = static_cast<int>(std::floor(at.y));
    const int column = static_cast<int>(std::floor(at.x));
    if (!inside(maze, row, column)) return false;
    Marker mark{maze, sight};
    mark.cell(row, column);
    // The cell stood in shows all its walls, whatever the heading; the lines below add only what
    // lies in view.
    for (Direction d : kSides)
        if (closed(maze, row, column, d)) mark.wall(row, column, d);
    // A view straight up or down leaves almost no horizontal heading, and normalizing a zero
    // vector would divide by zero. The current cell's marks still count.
    if (glm::length(heading) < 1e-6f) return mark.changed;
    heading = glm::normalize(heading);
    constexpr int kLines = 41;
    for (int i = 0; i < kLines; ++i) {
        const float turn =
            glm::radians(fieldDegrees * (static_cast<float>(i) / (kLines - 1) - 0.5f));
        // A rotation keeps the length at 1, as sightLine needs. A positive turn goes from the row
        // + 1 side towards the column + 1 side.
        const glm::vec2 dir{heading.x * std::cos(turn) + heading.y * std::sin(turn),
                            -heading.x * std::sin(turn) + heading.y * std::cos(turn)};
        sightLine(mark, at, dir, reach);
    }
    return mark.changed;
}

// ---- the component ----

void Mappa::awake() {
    pianta = engine().find("Canvas/Pianta");
    GameObject* panel = pianta.get();
    griglia = panel ? panel->child("Griglia") : nullptr;
    // The map starts closed. If the panel was not found the references stay empty, and opening,
    // closing and drawing then do nothing.
    if (panel) panel->setActive(false);
}

bool Mappa::aperta() const {
    const GameObject* panel = pianta.get();
    return panel && panel->activeSelf();
}

void Mappa::Mostra() {
    if (aperta())
        Chiudi();
    else
        Apri();
}

void Mappa::Apri() {
    if (GameObject* panel = pianta.get()) panel->setActive(true);
}

void Mappa::Chiudi() {
    if (GameObject* panel = pianta.get()) panel->setActive(false);
}

void Mappa::fixedUpdate(float /*dt*/) {
    // The back key is read in the physics steps too, where the dungeon would leave on it.
    if (aperta() && claimBackKey()) Chiudi();
}

void Mappa::update(float /*dt*/) {
    // The key is claimed only while the map is open, so a closed map leaves it to others. If a
    // physics step has already closed the map, this line does not claim it again.
    if (aperta() && claimBackKey()) Chiudi();
    // A question or the enigma board takes the middle of the screen: the map gives way.
    for (const char* panel : {"Canvas/Panel", "Canvas/Game Over", "Canvas/DomandaFinale"}) {
        const GameObject* over = engine().find(panel);
        if (aperta() && over && over->activeInHierarchy()) Chiudi();
    }
    // Runs whether or not the panel is open, so the map also fills while the player walks with it
    // closed.
    look();
}

void Mappa::look() {
    GameObject* holder = engine().find(MazeSpawner::kObjectName);
    const MazeSpawner* spawner = holder ? holder->getComponent<MazeSpawner>() : nullptr;
    const BasicMazeGenerator* maze = spawner ? spawner->mMazeGenerator.get() : nullptr;
    const GameObject* player = engine().find("FPSController");
    if (!maze || !player || maze->RowCount() <= 0 || maze->ColumnCount() <= 0) return;

    // Set once, from the longer side, so the whole grid fits and cells stay square: a grid of 10
    // rows and 8 columns gets 820 / 10 = 82 per cell. Pieces already drawn rely on this size not
    // changing.
    if (cellPx_ <= 0.0f)
        cellPx_ = kGridSide / static_cast<float>(std::max(maze->RowCount(), maze->ColumnCount()));
    const float pitch =
        mazeCellPosition(1, 1, spawner->CellWidth, spawner->CellHeight, spawner->AddGaps).x;
    const glm::vec3 position = player->transform().position();
    // Cell centres lie at multiples of the pitch, so half a cell is added to make whole numbers
    // fall on borders. With a pitch of 4, x = 8 gives 2.5, the middle of column 2.
    const glm::vec2 at{position.x / pitch + 0.5f, position.z / pitch + 0.5f};
    const GameObject* eye = engine().mainCamera() ? &engine().mainCamera()->gameObject() : player;
    const glm::vec3 forward = eye->transform().forward();
    const glm::vec2 heading{forward.x, forward.z};

    // The old count is kept before the refresh so that trackPads can tell whether a letter was won
    // between two looks.
    const int wonBefore = won_;
    won_ = ParserXML::lettersWon();
    // Must be a copy: lookAround changes `sight_` in place, and drawNew needs the earlier state to
    // find what was added.
    const MazeSight before = sight_;
    if (lookAround(*maze, at, heading, kField, kReach, sight_)) drawNew(before);
    trackPads(wonBefore);
    placePlayer(at, heading);
}

glm::vec2 Mappa::cellCentre(int row, int column) const {
    // Coordinates are measured from the middle of the drawing area. With 82 per cell, column 0 is
    // centred at -410 + 41 = -369 and column 9 at +369.
    const float half = kGridSide * 0.5f;
    return {-half + (static_cast<float>(column) + 0.5f) * cellPx_,
            -half + (static_cast<float>(row) + 0.5f) * cellPx_};
}

GameObject* Mappa::piece(std::string name, glm::vec2 centre, glm::vec2 size, std::string picture,
                         Color colour) {
    GameObject* area = griglia.get();
    if (!area) return nullptr;
    // The layers keep their order: floors, then walls, then pads, then the player.
    const char* layer = name == "Cella"        ? "Celle"
                        : name == "Muro"       ? "Muri"
                        : name == "Segnaposto" ? "Segni"
                                               : "Sopra";
    // The layer is fixed at creation. A pad renamed later by showPad stays in the layer its first
    // name chose.
    GameObject* group = area->child(layer);
    if (!group) return nullptr;
    GameObject& object = group->scene().createObject(std::move(name), group);
    RectTransform& rect = object.addComponent<RectTransform>();
    rect.place({0.5f, 0.5f}, centre, size);
    Image& image = object.addComponent<Image>();
    image.picture = std::move(picture);
    image.color = colour;
    image.raycastTarget = false;
    return &object;
}

void Mappa::drawNew(const MazeSight& before) {
    // Thickness follows the cell size, 9.84 for a cell of 82, but never drops below 4 so that
    // walls in large mazes stay visible.
    const float wall = std::max(4.0f, cellPx_ * 0.12f);
    for (int r = 0; r < sight_.rows; ++r) {
        for (int c = 0; c < sight_.columns; ++c) {
            const glm::vec2 centre = cellCentre(r, c);
            if (sight_.cellSeen(r, c) && !before.cellSeen(r, c))
                piece("Cella", centre, glm::vec2(cellPx_ - 2.0f), "", kFloorColour);
            for (Direction d : kSides) {
                // Each wall once: from the cell on its left or lower side, or on the grid's edge.
                const bool own = d == Direction::Right || d == Direction::Front ||
                                 (d == Direction::Left && c == 0) ||
                                 (d == Direction::Back && r == 0);
                const int side = static_cast<int>(d);
                if (!own || !sight_.wallSeen(r, c, side) || before.wallSeen(r, c, side)) continue;
                const glm::vec2 step{static_cast<float>(columnStep(d)),
                                     static_cast<float>(rowStep(d))};
                // The extra thickness in length carries each wall half a thickness past both ends,
                // so walls meeting at a corner leave no notch.
                const glm::vec2 size = step.x != 0.0f ? glm::vec2(wall, cellPx_ + wall)
                                                      : glm::vec2(cellPx_ + wall, wall);
                piece("Muro", centre + step * (cellPx_ * 0.5f), size, "", kWallColour);
            }
        }
    }
}

void Mappa::trackPads(int wonBefore) {
    GameObject* holder = engine().find(MazeSpawner::kObjectName);
    const MazeSpawner* spawner = holder ? holder->getComponent<MazeSpawner>() : nullptr;
    if (!spawner) return;
    const float pitch =
        mazeCellPosition(1, 1, spawner->CellWidth, spawner->CellHeight, spawner->AddGaps).x;
    // First pass: takes up pads not yet known whose cell has been seen. The second pass below then
    // checks the known ones for pads that have gone.
    for (GameObject* pad : holder->children()) {
        if (!pad->compareTag("Lettera") || pad->destroyPending() || pad->name().empty()) continue;
        const bool known = std::any_of(pads_.begin(), pads_.end(),
                                       [&](const PadMark& m) { return m.pad.get() == pad; });
        if (known) continue;
        const glm::vec3 p = pad->transform().position();
        // Rounding to the nearest multiple of the pitch needs no half-cell shift, unlike the
        // player's coordinates: with a pitch of 4, x = 8.3 gives 2.075 and so column 2.
        const int column = static_cast<int>(std::lround(p.x / pitch));
        const int row = static_cast<int>(std::lround(p.z / pitch));
        if (!sight_.cellSeen(row, column)) continue;
        // Row and column are stored because the mark must stay at this spot after the pad itself
        // is gone.
        pads_.push_back({pad->ref(), pad->name().front(), row, column, PadState::There, {}});
        showPad(pads_.back());
    }
    for (PadMark& mark : pads_) {
        // Won and Moved are final, so each mark changes state once and its notice is shown at most
        // once.
        if (mark.state != PadState::There) continue;
        const GameObject* pad = mark.pad.get();
        if (pad && !pad->destroyPending()) continue;
        // The count starts at -1, so the first look cannot be taken for a win. Pads that vanish in
        // the same look all share this outcome.
        const bool won = wonBefore >= 0 && won_ > wonBefore;
        mark.state = won ? PadState::Won : PadState::Moved;
        showPad(mark);
        if (won) continue;
        if (Avviso* notice = avvisoDellaScena()) {
            const std::string letter(1, mark.letter);
            // After the question closes (3 seconds), when the player looks at the maze again.
            notice->mostra(
                std::string(progress::pick("La lettera " + letter +
                                               " si è spostata: sulla mappa il suo posto è "
                                               "vuoto",
                                           "The letter " + letter +
                                               " has moved: its old spot is empty on the "
                                               "map")),
                4.0f, 3.0f);
        }
    }
}

void Mappa::showPad(PadMark& mark) {
    // Creates the mark on first use and afterwards only restyles it. If the drawing area is absent
    // nothing is stored, and the next call tries again.
    GameObject* object = mark.mark.get();
    if (!object) {
        object = piece("Segnaposto", cellCentre(mark.row, mark.column), glm::vec2(cellPx_ * 0.8f),
                       "circle", kPadColour);
        if (!object) return;
        mark.mark = object->ref();
        GameObject& text = object->scene().createObject("Text", object);
        text.addComponent<RectTransform>().stretch();
        Text& label = text.addComponent<Text>();
        label.text = std::string(1, mark.letter);
        // Scales with the cell but stays between 24 and 48: a cell of 82 gives 45.
        label.fontSize = std::clamp(static_cast<int>(cellPx_ * 0.55f), 24, 48);
        label.bold = true;
        label.color = kInk;
    }
    Image* image = object->getComponent<Image>();
    GameObject* text = object->child("Text");
    Text* label = text ? text->getComponent<Text>() : nullptr;
    if (!image) return;
    switch (mark.state) {
        case PadState::There:
            image->picture = "circle";
            image->color = kPadColour;
            break;
        case PadState::Won:
            object->setName("Vinta");
            image->picture = "circle";
            image->color = kWonColour;
            break;
        case PadState::Moved:
            // Nothing stands there any more: an empty ring.
            object->setName("Vuoto");
            image->picture = "ring";
            image->color = kMovedColour;
            if (label) label->setEnabled(false);
            break;
    }
}

void Mappa::placePlayer(glm::vec2 at, glm::vec2 heading) {
    GameObject* marker = player_.get();
    if (!marker) {
        marker = piece("Giocatore", {0, 0}, glm::vec2(cellPx_ * 0.75f), "pointer",
                       Color{255, 255, 255, 255});
        if (!marker) return;
        player_ = marker->ref();
    }
    const float half = kGridSide * 0.5f;
    // `at` already counts from the grid's corner in cells, so it needs no half-cell offset: 2.5
    // lands exactly on the centre cellCentre gives for column 2.
    if (auto* rect = marker->getComponent<RectTransform>())
        rect->anchoredPosition = {-half + at.x * cellPx_, -half + at.y * cellPx_};
    // With x as the first argument the angle is measured from the row + 1 side towards the column
    // + 1 side: heading (0, 1) gives 0 and (1, 0) gives 90 degrees.
    if (Image* image = marker->getComponent<Image>())
        image->rotation = glm::degrees(std::atan2(heading.x, heading.y));
}

CASTELLI_REGISTER_COMPONENT(Mappa, [](auto& ops) {
    ops.add("Mostra", &Mappa::Mostra).add("Apri", &Mappa::Apri).add("Chiudi", &Mappa::Chiudi);
});
// The value is counted anew from the seen flags at each call, so it needs no upkeep when cells are
// marked.
CASTELLI_REGISTER_FIELD(Mappa, "Mappa.celleViste", "Mappa",
                        [](const Mappa& c) { return nlohmann::json(c.vista().seenCount()); });

}  // namespace castelli
