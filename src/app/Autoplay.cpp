/*
 * Turns a choice of castles and seeds into bot runs, and their reports into text and an exit code.
 * runAutoplay refuses an unknown castle name first, then gives `run` a body that plays the chosen
 * castles on the engine it receives. Each report is printed as soon as its castle ends and is also
 * added to one list shared by the runs of all seeds. The summary and the exit code are worked out
 * from that list, so they come last.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "quiz/ParserLivello2.h"

namespace castelli {
namespace {

// The whole text must be one decimal number that fits 32 bits. from_chars skips no blanks and
// takes no sign here, the `end` check refuses trailing characters as in "12a", and 4294967296 is
// refused as out of range.
std::optional<std::uint32_t> parseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// snprintf cuts a result longer than 31 characters instead of writing past the buffer.
std::string fixed(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 10, 1, 3, 2 sorts to 1, 2, 3, 10 and gives 0.5 * (2 + 3) = 2.5. No values give -1.
float median(std::vector<float> values) {
    if (values.empty()) return -1.0f;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5f * (values[mid - 1] + values[mid]);
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> parseSeedRange(const std::string& text) {
    const std::size_t dots = text.find("..");
    // Without dots, substr(0, npos) is the whole text, so "5" becomes the range 5 to 5. "1.." is
    // refused because its second half is empty, and "20..1" because it runs downwards.
    const auto first = parseSeed(std::string_view(text).substr(0, dots));
    const auto last =
        dots == std::string::npos ? first : parseSeed(std::string_view(text).substr(dots + 2));
    if (!first || !last || *last < *first) return std::nullopt;
    return std::pair{*first, *last};
}

std::string reportLine(const CastleReport& report) {
    std::string line = report.castle + ": level 1 ";
    // A negative time stands for one that was not reached and prints as "-".
    line += report.levelOneSeconds < 0 ? "-" : fixed(report.levelOneSeconds, 2) + " s";
    line += ", total ";
    line += report.totalTime < 0 ? "-" : ParserLivello2::durationText(report.totalTime);
    line += ", walked " + fixed(report.walked, 0) + " m";
    line +=
        ", " + std::to_string(report.right) + " right " + std::to_string(report.wrong) + " wrong";
    line += ", " + std::to_string(report.keys) + (report.keys == 1 ? " key" : " keys");
    line += ", " + std::to_string(report.pages) + (report.pages == 1 ? " page" : " pages");
    line += ", " + std::to_string(report.rides) + (report.rides == 1 ? " ride" : " rides");
    line += report.finished ? ", OK" : ", FAILED: " + report.reason;
    return line;
}

std::string summaryLine(const std::vector<CastleReport>& reports, int seeds) {
    std::vector<float> levelOne;
    std::vector<float> total;
    std::vector<float> walked;
    int finished = 0;
    for (const CastleReport& r : reports) {
        // Failed castles count in the totals but stay out of the medians, where a negative time
        // would pull the result down.
        if (!r.finished) continue;
        ++finished;
        levelOne.push_back(r.levelOneSeconds);
        total.push_back(r.totalTime);
        walked.push_back(r.walked);
    }
    std::string line = std::to_string(seeds) + (seeds == 1 ? " seed, " : " seeds, ") +
                       std::to_string(reports.size()) + " castles: " + std::to_string(finished) +
                       " finished, " + std::to_string(reports.size() - finished) + " failed";
    if (finished > 0) {
        line += "; median level 1 " + fixed(median(levelOne), 2) + " s, median total " +
                ParserLivello2::durationText(median(total)) + ", median walked " +
                fixed(median(walked), 0) + " m";
    }
    return line;
}

int runAutoplay(const AutoplayOptions& options, const EngineRun& run, std::ostream& out) {
    // Checked before any engine is made: an unknown name would match nothing in the loop below,
    // and nothing would be played.
    if (!options.castle.empty() && !castleBySceneName(options.castle)) {
        std::cerr << "castelli autoplay: no castle is named '" << options.castle
                  << "'; the castles are";
        for (const Castle& castle : kCastles) std::cerr << " '" << castle.sceneName << "'";
        std::cerr << "\n";
        return 2;
    }
    std::vector<CastleReport> reports;
    const auto playAll = [&](std::optional<std::uint32_t> seed) {
        return run(seed, [&](Engine& engine) {
            // Set again in every run, since each seed starts on a fresh data directory.
            progress::setLanguageCode(options.language);
            for (const Castle& castle : kCastles) {
                if (!options.castle.empty() && castle.sceneName != options.castle) continue;
                const CastleReport report = playCastle(engine, castle, options.play);
                if (seed) out << "seed " << *seed << " ";
                out << reportLine(report) << std::endl;
                reports.push_back(report);
            }
            return 0;
        });
    };
    if (!options.seeds) {
        playAll(std::nullopt);
    } else {
        // The counter is 64 bits wide because the last seed may be 4294967295; a 32-bit one would
        // wrap to 0 there and the loop would never end.
        for (std::uint64_t seed = options.seeds->first; seed <= options.seeds->second; ++seed)
            playAll(static_cast<std::uint32_t>(seed));
        const int count = static_cast<int>(options.seeds->second - options.seeds->first + 1);
        out << summaryLine(reports, count) << std::endl;
    }
    const bool all = std::all_of(reports.begin(), reports.end(),
                                 [](const CastleReport& r) { return r.finished; });
    return all ? 0 : 1;
}

}  // namespace castelli
