/*
 * Turns the settings table into stored integers, panel labels and live engine values. Reads go
 * through value(), which falls back to the row's default and holds a stored number to the row's
 * range. Changes from the panel go through step() and set(), and set() ends in apply(), which
 * copies the volumes and the text scale into the audio and text classes. The look, bob, hand,
 * pause and compass readers ask the store at each call, so a change counts from the next read.
 */
#include "navigation/GameSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Quality.h"
#include "platform/Ui.h"

namespace castelli::settings {
namespace {

std::string number(int value, bool) {
    return std::to_string(value);
}

// %g drops trailing zeros: 125 gives "1.25x", 50 gives "0.5x" and 100 gives "1x".
std::string times(int percent, bool) {
    char text[16];
    std::snprintf(text, sizeof text, "%gx", percent / 100.0);
    return text;
}

std::string textSize(int large, bool italian) {
    if (large) return italian ? "Grande" : "Large";
    return italian ? "Normale" : "Normal";
}

std::string quality(int choice, bool italian) {
    static constexpr std::string_view kItalian[] = {"Automatica", "Bassa", "Media", "Alta"};
    static constexpr std::string_view kEnglish[] = {"Auto", "Low", "Medium", "High"};
    // Holds the index inside the four names even for a number outside 0 to 3.
    const std::size_t i = std::size_t(std::clamp(choice, 0, 3));
    return std::string(italian ? kItalian[i] : kEnglish[i]);
}

// The rows, top first. Volumes in steps of 10, the look from half to twice the turn.
constexpr std::array kRows{
    Row{kEffectsKey, "Volume effetti", "Effects volume", Kind::Range, 0, 100, 10, 80, number},
    Row{kAmbienceKey, "Volume ambiente", "Ambience volume", Kind::Range, 0, 100, 10, 60, number},
    Row{kMuteKey, "Audio muto", "Mute", Kind::Toggle, 0, 1, 1, 0, nullptr},
    Row{kSensitivityKey, "Sensibilità sguardo", "Look sensitivity", Kind::Range, 50, 200, 25, 100,
        times},
    Row{kInvertKey, "Inverti sguardo", "Invert look", Kind::Toggle, 0, 1, 1, 0, nullptr},
    Row{kHeadBobKey, "Oscillazione testa", "Head bob", Kind::Toggle, 0, 1, 1, 1, nullptr},
    Row{kTextSizeKey, "Testo", "Text size", Kind::Choice, 0, 1, 1, 0, textSize},
    Row{kLeftHandedKey, "Mancino", "Left-handed", Kind::Toggle, 0, 1, 1, 0, nullptr},
    Row{kPauseKey, "Pausa con le opzioni", "Pause with options", Kind::Toggle, 0, 1, 1, 1, nullptr},
    Row{kQualityKey, "Qualità", "Quality", Kind::Choice, 0, 3, 1, 0, quality},
    Row{kCompassKey, "Bussola", "Compass", Kind::Toggle, 0, 1, 1, 0, nullptr},
};

}  // namespace

std::span<const Row> rows() {
    return kRows;
}

// The pointer leads into the constant table, so it stays valid for the whole run.
const Row* find(std::string_view key) {
    for (const Row& row : kRows)
        if (row.key == key) return &row;
    return nullptr;
}

int value(const Row& row) {
    const Prefs& store = engine().prefs();
    if (!store.hasKey(row.key)) return row.initial;
    return std::clamp(store.getInt(row.key), row.min, row.max);
}

int value(std::string_view key) {
    const Row* row = find(key);
    return row ? value(*row) : 0;
}

void set(const Row& row, int v) {
    engine().prefs().setInt(row.key, std::clamp(v, row.min, row.max));
    // Must follow the write, since apply() reads the values back from the store.
    apply();
}

void step(const Row& row, bool up) {
    const int now = value(row);
    // May leave the range here. For a range, set() cuts it back: 100 + 10 gives 110, stored as
    // 100. A toggle or choice goes round instead: quality 3 up gives 4, then 0; quality 0 down
    // gives -1, then 3.
    int next = now + (up ? row.step : -row.step);
    if (row.kind != Kind::Range) {
        if (next > row.max) next = row.min;
        if (next < row.min) next = row.max;
    }
    set(row, next);
}

std::string shown(const Row& row, bool italian) {
    const int v = value(row);
    if (row.show) return row.show(v, italian);
    if (v) return italian ? "Sì" : "On";
    return italian ? "No" : "Off";
}

void apply() {
    // Mute only zeroes the live volumes; the stored ones stay, so switching it off brings an
    // effects volume of 80 back as 0.8.
    const bool mute = value(kMuteKey) != 0;
    AudioSource::effectsVolume = mute ? 0.0f : float(value(kEffectsKey)) / 100.0f;
    AudioSource::ambienceVolume = mute ? 0.0f : float(value(kAmbienceKey)) / 100.0f;
    Text::scale = value(kTextSizeKey) ? kLargeTextScale : 1.0f;
}

float lookSensitivity() {
    return float(value(kSensitivityKey)) / 100.0f;
}
bool invertLook() {
    return value(kInvertKey) != 0;
}
bool headBob() {
    return value(kHeadBobKey) != 0;
}
bool leftHanded() {
    return value(kLeftHandedKey) != 0;
}
bool pauseWithOptions() {
    return value(kPauseKey) != 0;
}

bool compass() {
    return value(kCompassKey) != 0;
}

// Rows without a stored key are left out, so after a restore they still read as their default
// instead of having it fixed in the store.
std::map<std::string, int, std::less<>> snapshot() {
    std::map<std::string, int, std::less<>> kept;
    const Prefs& store = engine().prefs();
    for (const Row& row : kRows)
        if (store.hasKey(row.key)) kept.emplace(std::string(row.key), value(row));
    return kept;
}

// Only writes the store; the live volumes and text scale change at the next apply().
void restore(const std::map<std::string, int, std::less<>>& kept) {
    for (const auto& [key, v] : kept) engine().prefs().setInt(key, v);
}

}  // namespace castelli::settings

// What the settings put into effect, for scripts: as the game uses them.
#include "platform/StateRegistry.h"

namespace castelli::settings {

// The volumes and the text scale are read from the live fields, so with mute in effect both
// volumes report 0 whatever the store holds.
CASTELLI_REGISTER_STATE("Impostazioni.effetti",
                        [] { return nlohmann::json(AudioSource::effectsVolume); });
CASTELLI_REGISTER_STATE("Impostazioni.ambiente",
                        [] { return nlohmann::json(AudioSource::ambienceVolume); });
CASTELLI_REGISTER_STATE("Impostazioni.testo", [] { return nlohmann::json(Text::scale); });
CASTELLI_REGISTER_STATE("Impostazioni.sguardo", [] { return nlohmann::json(lookSensitivity()); });
CASTELLI_REGISTER_STATE("Impostazioni.inverti", [] { return nlohmann::json(invertLook()); });
CASTELLI_REGISTER_STATE("Impostazioni.oscillazione", [] { return nlohmann::json(headBob()); });
CASTELLI_REGISTER_STATE("Impostazioni.mancino", [] { return nlohmann::json(leftHanded()); });
CASTELLI_REGISTER_STATE("Impostazioni.pausa", [] { return nlohmann::json(pauseWithOptions()); });
CASTELLI_REGISTER_STATE("Engine.paused", [] { return nlohmann::json(engine().paused()); });

}  // namespace castelli::settings
