// `castelli autoplay`: a bot plays castles from "Home" to the end, headless, and reports their
// times.
//
// The bot plays as a player would and through the same input paths as a script: it presses the
// castle's button, closes the introductions, touches every letter pad and answers its question
// right, fills the enigma board in the solution's order, checks it, then in the rooms touches
// the right key and answers the final question right, and waits until "Home" is back. Every
// action is a script line run by the script runner, so a button that is covered or cannot be
// pressed stops the castle with the runner's own reason; every wait has a time limit.
//
//     Engine engine;
//     int code = runAutoplay(engine, {.castle = "bisaccia"}, std::cout);   // 0 or 1
#pragma once

#include <iosfwd>
#include <string>

namespace castelli {

class Engine;
struct Castle;

/// What the bot plays.
struct AutoplayOptions {
    std::string castle;           ///< scene name of the one castle to play; "" plays all five
    std::string language = "IT";  ///< the language the game is played in, "IT" or "EN"
    float timeLimit = 600.0f;     ///< game seconds a castle may take before the bot gives up
};

/// How one castle went.
struct CastleReport {
    std::string castle;        ///< its scene name
    std::string levelOneTime;  ///< the dungeon clock as stored under "tempo " + scene name
    float totalTime = -1.0f;   ///< the castle's time at the victory (ParserLivello2.Timer); -1 none
    int questions = 0;         ///< questions answered, the final one included
    bool finished = false;     ///< "Finito" was stored and "Home" is back
    std::string reason;        ///< why not, when not finished
};

/// Plays `castle` from "Home" (loaded first when another scene is in play) back to "Home".
CastleReport playCastle(Engine& engine, const Castle& castle, float timeLimit);
/// The report line: "bisaccia: level 1 21.82031 s, total 00:12:36.2, 6 questions, OK".
std::string reportLine(const CastleReport& report);
/// Stores the language, plays the castles the options name in table order and writes one report
/// line for each to `out`; 0 when every castle was finished, 1 otherwise, 2 (said on stderr)
/// for a castle name that is none of the five.
int runAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out);

}  // namespace castelli
