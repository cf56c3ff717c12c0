// The player's settings: one table of rows, each a preference key of the game's own with its
// label, kind and range. The settings panel is made from the table, so a new setting is one
// more row here (and whatever reads its value).
//
// Every value is an integer in the store; an absent key reads as the row's default, and a
// stored value out of range is held to the range (a damaged store cannot set a volume of 900).
// The erase of all progress keeps the settings, as it keeps the language.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace castelli::settings {

/// How a row is set.
enum class Kind {
    Toggle,  ///< on / off (1 / 0)
    Range,   ///< min .. max in steps, with "-" and "+"
    Choice,  ///< one of a few named values 0 .. max, stepped round
};

/// One setting.
struct Row {
    std::string_view key;      ///< preference key (integer)
    std::string_view italian;  ///< label
    std::string_view english;
    Kind kind = Kind::Toggle;
    int min = 0;
    int max = 1;
    int step = 1;
    int initial = 0;
    /// The value as the panel writes it ("70", "1.25x", "Grande"); nullptr: "Sì"/"No".
    std::string (*show)(int value, bool italian) = nullptr;
};

inline constexpr std::string_view kEffectsKey = "Volume effetti";
inline constexpr std::string_view kAmbienceKey = "Volume ambiente";
inline constexpr std::string_view kMuteKey = "Audio muto";
inline constexpr std::string_view kSensitivityKey = "Sensibilita sguardo";  ///< percent
inline constexpr std::string_view kInvertKey = "Inverti sguardo";
inline constexpr std::string_view kHeadBobKey = "Oscillazione testa";
inline constexpr std::string_view kTextSizeKey = "Testo grande";
inline constexpr std::string_view kLeftHandedKey = "Mancino";
inline constexpr std::string_view kPauseKey = "Pausa con le opzioni";
inline constexpr std::string_view kCompassKey = "Bussola";

/// Large text draws every label this much bigger.
inline constexpr float kLargeTextScale = 1.25f;

/// Every setting, in the order the panel shows them.
std::span<const Row> rows();
/// The row of `key`, or nullptr.
const Row* find(std::string_view key);

/// The stored value of `row`, its default when absent, held to its range.
int value(const Row& row);
/// The value of the setting `key` (0 for a key that is no setting).
int value(std::string_view key);
/// Stores `v` (held to the range) and applies the settings at once.
void set(const Row& row, int v);
/// One step up (`up`) or down: a range stops at its ends, a choice and a toggle go round.
void step(const Row& row, bool up);
/// The value of `row` as the panel writes it.
std::string shown(const Row& row, bool italian);

/// Puts the settings into effect where the engine holds them: the volumes of the effects and
/// the ambience, the size of every label.
void apply();

// ---- what the game reads ----
/// Factor on the look turns of the rotation stick, mouse and pad (0.5 .. 2).
float lookSensitivity();
/// Whether pushing the look up turns the view down.
bool invertLook();
/// Whether the camera bobs while walking (the controller's own choice when on).
bool headBob();
/// Whether the movement stick sits bottom right and the look stick bottom left.
bool leftHanded();
/// Whether the options panel pauses the level and its clock.
bool pauseWithOptions();
/// Whether the dungeon shows the compass towards the nearest pad still to win.
bool compass();

/// The stored settings, to write back after the erase of all progress.
std::map<std::string, int, std::less<>> snapshot();
void restore(const std::map<std::string, int, std::less<>>& kept);

}  // namespace castelli::settings
