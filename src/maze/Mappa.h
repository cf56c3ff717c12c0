// The map of the dungeon as the player has seen it: the HUD button "Canvas"/"Mappa" opens and
// closes the panel "Canvas"/"Pianta", which draws the cells seen so far ("Cella"), their walls
// as seen ("Muro"), the letter pads seen with their state ("Segnaposto" still there, "Vinta"
// won, "Vuoto" moved away: its old spot left empty) and the player ("Giocatore") pointing where
// they look. Nothing unexplored shows. The map pauses nothing; it closes with its button, its own
// close button or the back key (which then does nothing else).
//
// What is seen: the cell the player stands in with all its walls, and every cell a line of
// sight across the view reaches through open sides, up to `kReach` cells away; of a seen cell
// the walls that face the player, and every wall a line of sight ends on. The map is north-up:
// +z (the row + 1 side) at the top, +x (the column + 1 side) to the right.
//
// A pad that vanishes while no letter was won has moved: the HUD's notice says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.h"
#include "platform/Component.h"

namespace castelli {

class BasicMazeGenerator;

/// What a player has seen of a maze grid: per cell a seen flag and four seen-wall bits.
struct MazeSight {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> cells;  ///< 1 once seen, by row * columns + column
    std::vector<std::uint8_t> walls;  ///< bit 1 << (Direction - 1) once that wall is seen

    void reset(int rowCount, int columnCount);
    bool cellSeen(int row, int column) const;
    bool wallSeen(int row, int column, int direction) const;
    /// Cells seen so far.
    int seenCount() const;
};

/// Marks what a player at `at` (in cell units: column c spans x from c to c + 1, row r spans y
/// from r to r + 1) looking along `heading` (cell units, x to the column + 1 side) sees, across
/// `fieldDegrees`, up to `reach` cells; true when anything was new.
bool lookAround(const BasicMazeGenerator& maze, glm::vec2 at, glm::vec2 heading, float fieldDegrees,
                int reach, MazeSight& sight);

class Mappa : public ComponentOf<Mappa> {
  public:
    /// Cells a line of sight reaches at most.
    static constexpr int kReach = 7;
    /// Width of the view that is looked across, degrees (the camera shows about 90).
    static constexpr float kField = 100.0f;
    /// Side of the map's grid on the reference canvas.
    static constexpr float kGridSide = 820.0f;

    ObjectRef pianta;   ///< the map panel "Canvas"/"Pianta"
    ObjectRef griglia;  ///< its drawing area "Griglia"

    void awake() override;
    void update(float dt) override;
    void fixedUpdate(float dt) override;

    /// Opens the map when it is closed, closes it when it is open (the HUD button).
    void Mostra();
    void Apri();
    void Chiudi();
    bool aperta() const;

    /// What has been seen so far.
    const MazeSight& vista() const { return sight_; }

  private:
    enum class PadState { There, Won, Moved };
    struct PadMark {
        ObjectRef pad;
        char letter = '?';
        int row = 0, column = 0;
        PadState state = PadState::There;
        ObjectRef mark;
    };
    void look();
    void drawNew(const MazeSight& before);
    void trackPads(int wonBefore);
    void showPad(PadMark& mark);
    void placePlayer(glm::vec2 at, glm::vec2 heading);
    GameObject* piece(std::string name, glm::vec2 centre, glm::vec2 size, std::string picture,
                      Color colour);
    glm::vec2 cellCentre(int row, int column) const;

    MazeSight sight_;
    std::vector<PadMark> pads_;
    ObjectRef player_;
    float cellPx_ = 0.0f;
    int won_ = -1;  // letters won at the last look
};

}  // namespace castelli
