// The castle player: a bot that plays one castle from "Home" back to "Home" with a player's
// means only. It walks with the movement and rotation sticks (through StickSteering), presses
// buttons where a finger would land, and taps the lifts' labels on the screen; it never moves
// the body or writes the game's state.
//
// In the dungeon it reads the maze grid the level was built from, plans the way to the nearest
// letter pad by breadth-first search over the cells, walks it, answers the question (the first
// ones wrong while it has mistakes to make and hearts to lose), and solves the enigma board by
// tapping tiles and slots, checking a wrong word once on the way. In the rooms it walks the
// rooms file's routes: to a wrong key first (its page set read to the end and closed), onto
// every lift and ferry and off again, then to the right key, whose final question it answers
// wrong once (when it has mistakes to make: the rooms start again) and then right.
//
// A castle ends FAILED, with the reason, when the body makes no progress toward its target for
// `stuckSeconds`, when something expected does not happen in time, or at the castle's time
// limit: a run never hangs.
#pragma once

#include <string>
#include <vector>

namespace castelli {

class Engine;
struct Castle;

/// How the bot plays a castle.
struct CastlePlayOptions {
    int mistakes = 1;            ///< wrong answers to give per castle (the last heart is kept)
    float timeLimit = 1200.0f;   ///< game seconds a castle may take in all
    float stuckSeconds = 20.0f;  ///< game seconds without progress toward a target
    bool rideLifts = true;       ///< ride every lift and ferry of the rooms on the way
};

/// How one castle went.
struct CastleReport {
    std::string castle;             ///< its scene name
    std::string levelOneTime;       ///< the dungeon clock as stored under "tempo " + scene name
    float levelOneSeconds = -1.0f;  ///< the same as a number; -1 none
    float totalTime = -1.0f;  ///< the castle's time at the victory (ParserLivello2.Timer); -1 none
    float walked = 0.0f;      ///< units the body travelled, carried ones included
    int right = 0;            ///< questions answered right, the final one included
    int wrong = 0;            ///< questions answered wrong
    int keys = 0;             ///< keys picked up, the right one included
    int pages = 0;            ///< pages of the wrong keys' sets read
    int rides = 0;            ///< lifts and ferries ridden
    bool finished = false;    ///< "Finito" was stored and "Home" is back
    std::string reason;       ///< why not, when not finished
};

/// Plays `castle` from "Home" (gone back to when another scene is in play) back to "Home"; a
/// dungeon of this castle already in play is played on from where the player stands.
CastleReport playCastle(Engine& engine, const Castle& castle, const CastlePlayOptions& options);

}  // namespace castelli
