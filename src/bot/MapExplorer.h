// `castelli explore`: a walker that finds every letter pad of a castle's dungeon as a player
// with the keyboard would, knowing only what the screen shows. It keeps the map open and reads
// it (the cells, walls and pads drawn so far, and the arrow of the player), walks towards the
// nearest pad still on the map or else the nearest edge of the explored part, with the walking
// and turning keys held as a script's `axis` lines hold them, answers each pad's question
// right, and stops when the enigma board opens. It never reads the maze grid. The sticks are
// pushed by the bots' StickSteering, in the map's units.
//
//     Engine engine;
//     ExploreReport report = explore(engine, *castleBySceneName("bisaccia"), 900.0f);
#pragma once

#include <iosfwd>
#include <string>

namespace castelli {

class Engine;
struct Castle;

/// How a walk went.
struct ExploreReport {
    std::string castle;     ///< scene name
    int letters = 0;        ///< letters of the solution
    int found = 0;          ///< letters won
    float gameTime = 0.0f;  ///< the level clock at the end, seconds
    int cellsSeen = 0;      ///< cells on the map at the end
    int cells = 0;          ///< cells of the maze, as the map's grid shows them
    std::string reason;     ///< why the walk stopped short, "" when every letter was found
    bool done() const { return reason.empty() && found == letters && letters > 0; }
};

/// Walks `castle`'s dungeon from "Home" until every letter is won, or `timeLimit` game seconds.
ExploreReport explore(Engine& engine, const Castle& castle, float timeLimit);
/// "bisaccia: 7 of 7 letters in 212.4 s, 96 of 121 cells seen, OK" (or the reason).
std::string exploreLine(const ExploreReport& report);
/// `castelli explore`: stores the language, walks the castle and prints its line; 0 when every
/// letter was found, 1 otherwise, 2 for a castle name that is none of the five.
int runExplore(Engine& engine, const std::string& castle, const std::string& language,
               std::ostream& out);

}  // namespace castelli
