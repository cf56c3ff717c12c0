/*
 * Keeps two sets of numbers per castle in the preference store: the mistake counters of the
 * current run and the best results so far. startCastle zeroes the counters, setDungeonMistakes and
 * addRoomsMistake change them, and finish weighs their sum and the time against best() before
 * writing the records. finish leaves the counters as they are, so a new run relies on startCastle
 * to clear them. summary only reads, turning the records into one line of text.
 */
#include "navigation/Records.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace castelli::records {
namespace {

std::string key(std::string_view prefix, std::string_view sceneName) {
    return std::string(prefix) + std::string(sceneName);
}

const std::string_view kTime = "record tempo ";
const std::string_view kMistakes = "record errori ";
const std::string_view kDungeon = "errori segrete ";
const std::string_view kRooms = "errori stanze ";

// Rounds to whole seconds first, so 59.6 becomes 60 and reads 01:00. Hours appear from 3600 on:
// 3725 gives 1:02:05. Negative input counts as 0.
std::string clock(float seconds) {
    const long total = std::lround(std::max(seconds, 0.0f));
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    }
    return text;
}

}  // namespace

std::optional<Record> best(std::string_view sceneName) {
    const Prefs& store = engine().prefs();
    const std::string time = store.getString(key(kTime, sceneName));
    // The time key alone decides whether a record exists; a mistakes value without it is ignored.
    if (time.empty()) return std::nullopt;
    Record r;
    const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), r.seconds);
    if (error != std::errc() || end != time.data() + time.size() || !std::isfinite(r.seconds) ||
        r.seconds < 0.0f) {
        logWarning("RECORDS", "the record of " + std::string(sceneName) + " is damaged: \"" + time +
                                  "\"; it is left out");
        return std::nullopt;
    }
    r.mistakes = std::max(store.getInt(key(kMistakes, sceneName)), 0);
    return r;
}

int mistakes(std::string_view sceneName) {
    const Prefs& store = engine().prefs();
    return std::max(store.getInt(key(kDungeon, sceneName)), 0) +
           std::max(store.getInt(key(kRooms, sceneName)), 0);
}

void startCastle(std::string_view sceneName) {
    engine().prefs().setInt(key(kDungeon, sceneName), 0);
    engine().prefs().setInt(key(kRooms, sceneName), 0);
}

// Overwrites the counter with a total, so repeating a call changes nothing, unlike
// addRoomsMistake, which adds one each time.
void setDungeonMistakes(std::string_view sceneName, int lost) {
    engine().prefs().setInt(key(kDungeon, sceneName), std::max(lost, 0));
}

void addRoomsMistake(std::string_view sceneName) {
    Prefs& store = engine().prefs();
    store.setInt(key(kRooms, sceneName), std::max(store.getInt(key(kRooms, sceneName)), 0) + 1);
}

bool finish(std::string_view sceneName, float seconds) {
    const std::optional<Record> before = best(sceneName);
    const int made = mistakes(sceneName);
    // Time and mistakes are judged separately, and a tie beats nothing. Against a record of 300 s
    // and 4 mistakes, a run of 280 s and 6 mistakes stores 280 and 4 and returns true.
    const bool faster = !before || seconds < before->seconds;
    const bool fewer = !before || made < before->mistakes;
    Prefs& store = engine().prefs();
    Record now = before.value_or(Record{seconds, made});
    if (faster) now.seconds = seconds;
    if (fewer) now.mistakes = made;
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", double(now.seconds));
    store.setString(key(kTime, sceneName), text);
    store.setInt(key(kMistakes, sceneName), now.mistakes);
    return faster || fewer;
}

// A finished castle with 125 s and 1 mistake gives "✓ Finished • 02:05 • 1 mistake" in English;
// unfinished, the same record reads "Best 02:05 • 1 mistake".
std::string summary(std::string_view sceneName, bool finished, bool italian) {
    std::string out;
    if (finished) out = italian ? "\u2713 Finito" : "\u2713 Finished";
    if (const std::optional<Record> r = best(sceneName)) {
        if (!out.empty()) out += " \u2022 ";
        // A finished castle's line is long enough without the word.
        if (!finished) out += italian ? "Record " : "Best ";
        out += clock(r->seconds) + " \u2022 " + std::to_string(r->mistakes) + " " +
               (italian ? (r->mistakes == 1 ? "errore" : "errori")
                        : (r->mistakes == 1 ? "mistake" : "mistakes"));
    }
    return out;
}

}  // namespace castelli::records
