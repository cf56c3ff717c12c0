// The level state that outlives a scene and that several subsystems share: the dungeon quiz
// owns hearts, right answers, letters line and asked questions, the maze builder owns the level
// clock; the save, the panels, the back key and the enigma controller read and reset them. It
// lives here, below all of them, and the owners' class-wide names (`ParserXML::vite_int`,
// `MazeSpawner::Timer` ...) refer to these same fields.
//
// The two interfaces let the lower folders reach the level's enigma controller and maze builder
// without knowing their classes.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace castelli {

struct LevelState {
    int vite_int = 0;     ///< hearts left in the level
    int cont_esatte = 0;  ///< right answers so far; the next free place of the letters line
    /// The letters line: one place per letter of the solution, won letters from the start in
    /// the order won, '-' for the rest; none before the level's first question.
    std::optional<std::string> appoggio;
    std::set<int> hashset;  ///< positions (in the castle's questions) already asked
    float Timer = 0.0f;     ///< the level clock, in seconds
    bool bolean = false;    ///< true while the level clock runs
};

/// The one level state of the run.
LevelState& levelState();

/// The level's enigma, as the panels and the quiz see it (the controller on "Risposta_object").
class LevelEnigma {
  public:
    virtual ~LevelEnigma() = default;
    /// The solution, as in the bank.
    virtual const std::string& solution() const = 0;
    /// The riddle.
    virtual const std::string& riddle() const = 0;
    /// Scene name of the castle the enigma belongs to.
    virtual const std::string& castleSceneName() const = 0;
    /// Builds the enigma board from the letters line `letters` and starts the hint clock.
    virtual void openBoard(const std::string& letters) = 0;
};

/// The level's letter pads, as the quiz sees them (the maze builder on "MazeSpawner").
class LevelPads {
  public:
    virtual ~LevelPads() = default;
    /// Letters of the solution, found or not.
    virtual int lettersToFind() const = 0;
    /// Places a new pad for `letter` at another free spot, after a wrong answer.
    virtual void movePad(char letter) = 0;
};

/// The enigma controller of the level, or nullptr when there is none.
LevelEnigma* levelEnigma();
/// The maze builder of the level, or nullptr outside the dungeon.
LevelPads* levelPads();

}  // namespace castelli
