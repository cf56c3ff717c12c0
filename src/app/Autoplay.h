// `castelli autoplay`: a bot plays castles from "Home" to the end, headless, with a player's
// means only (the sticks, taps on buttons and on the lifts' labels; see bot/CastlePlayer.h), and
// reports each castle: the level-1 time, the total time, the distance walked, the questions
// answered right and wrong, the keys picked, the pages read, and OK or FAILED with the reason.
//
// With seeds it plays every seed from A to B on a fresh data directory and ends with a summary:
//
//     castelli autoplay --seeds 1..20 --language EN
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bot/CastlePlayer.h"

namespace castelli {

class Engine;

/// What the bot plays.
struct AutoplayOptions {
    std::string castle;           ///< scene name of the one castle to play; "" plays all five
    std::string language = "IT";  ///< the language the game is played in, "IT" or "EN"
    CastlePlayOptions play;       ///< mistakes, time limits
    /// First and last seed to play, each on a fresh data directory; none: one run as set up.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> seeds;
};

/// Reads "A..B" (or a single "A") into a range of seeds; nothing for anything else.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parseSeedRange(const std::string& text);

/// The report line: "bisaccia: level 1 81.24 s, total 00:03:12.4, walked 812 m,
/// 7 right 2 wrong, 2 keys, 4 pages, 2 rides, OK".
std::string reportLine(const CastleReport& report);
/// The closing summary of many reports: how many were finished and failed, median times.
std::string summaryLine(const std::vector<CastleReport>& reports, int seeds);

/// Runs `body` on a fresh engine (and, for seeds, a fresh data directory) seeded with the seed
/// given, if any; returns what the body returns.
using EngineRun =
    std::function<int(std::optional<std::uint32_t> seed, const std::function<int(Engine&)>& body)>;

/// Stores the language, plays the castles the options name in table order, for each seed, and
/// writes one report line for each to `out` (and the summary with seeds); 0 when every castle
/// was finished, 1 otherwise, 2 (said on stderr) for a castle name that is none of the five.
int runAutoplay(const AutoplayOptions& options, const EngineRun& run, std::ostream& out);

}  // namespace castelli
