// The dungeon builder on "MazeSpawner": lays a generated maze out as floor, walls, candles and
// pillars, places one letter pad per letter still to find on a free dead end, and runs the
// level clock.
//
// Its moments: at creation it takes the solution from the enigma controller on
// "Risposta_object", sizes the grid by the solution's length and stops the clock; 0.3 seconds
// after the first frame `Generate` builds the maze and places the pads; every physics step
// advances the clock while `bolean` is set, and the back key leaves for "Home".
//
// Every copy it makes ("Floor(Clone)", "Wall(Clone)", "A(Clone)" ...) is a child of its object.
// The cell (r, c) lies at x = c * (CellWidth + gap), z = r * (CellHeight + gap), with the gap 0.2
// when AddGaps is set; walls and candles are shifted by the Wall template's own position.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "maze/BasicMazeGenerator.h"
#include "maze/MazeGenerationAlgorithm.h"
#include "navigation/LevelState.h"
#include "platform/Component.h"
#include "platform/Ui.h"

namespace castelli {

/// Rows (and columns) of the dungeon for a solution of `letters` letters: 11 below 10, 12 for 10
/// and 11, 13 for 12, 14 above 12.
int mazeSideForLetters(int letters);
/// Where cell (row, column) lies: (x, 0, z), with a gap of 0.2 between cells when `addGaps`.
glm::vec3 mazeCellPosition(int row, int column, float cellWidth, float cellHeight, bool addGaps);
/// The level clock's text for `seconds`: "0H:MM:SS" below ten hours ("00:12:34" for 754.4),
/// then "HH:MM:SS" with as many hour digits as needed; the fraction is dropped and anything
/// below zero (or not a number) reads "00:00:00".
std::string formatLevelClock(float seconds);

class MazeSpawner : public ComponentOf<MazeSpawner>, public LevelPads {
  public:
    /// Name of the object that carries the builder.
    static constexpr std::string_view kObjectName = "MazeSpawner";
    /// Seconds between the first frame and `Generate`.
    static constexpr float kGenerateDelay = 0.3f;
    /// Height of a pad above the floor, in units.
    static constexpr float kPadHeight = 1.0f;

    // ---- configuration (set on the component in the scene) ----
    MazeGenerationAlgorithm Algorithm = MazeGenerationAlgorithm::RandomTree;
    bool FullRandom = false;  ///< false: the shared generator is seeded with RandomSeed first
    int RandomSeed = 12345;
    ObjectRef Floor;     ///< template of a floor tile
    ObjectRef Wall;      ///< template of a wall; its own position shifts walls and candles
    ObjectRef Pillar;    ///< template of a pillar, one at every cell corner
    ObjectRef Candela1;  ///< template of a candle
    int Rows = 50;       ///< replaced at creation by the size rule
    int Columns = 50;
    float CellWidth = 5.0f;   ///< size of a cell along x, units
    float CellHeight = 5.0f;  ///< size of a cell along z, units
    bool AddGaps = true;      ///< 0.2 units between neighbouring cells
    ObjectRef GoalTemplate;   ///< must be set for pad spots to be recorded; never copied
    std::vector<ObjectRef> LettereTemplates;              ///< the pads of "A" to "Z", in that order
    std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  ///< letter of each LettereTemplates entry

    // ---- working fields ----
    std::string Risposta;  ///< the solution in upper case; '*' marks letters already found
    int cont = 0;          ///< length of the solution
    std::string salvato;   ///< the letters line read when the pads were placed
    std::shared_ptr<BasicMazeGenerator> mMazeGenerator;  ///< the current maze
    ObjectRef PanelTimer;                                ///< the clock display "Canvas"/"Timer"
    ComponentRef<Text> tmr;                              ///< its label "Text"

    // ---- class-wide ----
    /// The pad template of each letter; none until a builder has been set up.
    static std::optional<std::map<char, ObjectRef>> lettereTemplates;
    static std::vector<float> xi;  ///< x of each free pad spot
    static std::vector<float> zi;  ///< z of each free pad spot
    static float& Timer;           ///< the level clock, in seconds (the shared level state's)
    static bool& bolean;           ///< true while the level clock runs

    static float GetTime() { return Timer; }
    static void SetTime(float time) { Timer = time; }

    void awake() override;
    void start() override;
    void update(float dt) override;
    void fixedUpdate(float dt) override;

    /// Builds the maze of `Algorithm` at Rows x Columns, lays it out and places the pads.
    void Generate();
    /// Fills the letter table, then lays out the maze held in mMazeGenerator: floors, walls,
    /// candles, the free pad spots (made anew) and pillars. Generate's work once the maze is made.
    void layOut();
    /// Hides "Canvas Background" and places a pad for every letter of the solution not found yet.
    void Ritardo();
    /// Places a pad for the first letter of `letter` at a drawn free spot.
    void setPosition(std::string letter);
    /// The same after a wrong answer (the quiz then removes the answered pad).
    void setPositionStatic(std::string letter);
    /// Replaces the solution.
    void SetRisposta(std::string risposta) { Risposta = std::move(risposta); }

    int lettersToFind() const override { return static_cast<int>(Risposta.size()); }
    void movePad(char letter) override { setPositionStatic(std::string(1, letter)); }

  private:
    /// Turns the player, who stands in a cell of the maze, to look down its longest open way.
    void faceOpenCorridor();
    /// Cells one can walk from (row, column) straight on in direction `d`.
    int openRun(int row, int column, Direction d) const;
    void placePad(char letter, bool needTable);
    std::optional<glm::vec3> spareSpot();
    void leaveForHome();
    void showClock();

    std::int64_t backHandledFrame_ = -1;  // frame whose back key was already acted on
};

}  // namespace castelli
