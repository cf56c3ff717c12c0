// The player's progress in the preference store: every key the game keeps, typed, with its
// default, and the language code rules.
//
// The store holds strings and integers; an absent string reads "" and an absent integer 0,
// which always means "not yet": no language chosen, no castle, not complete, not finished.
//
// | key                          | type   | values                                      |
// |------------------------------|--------|---------------------------------------------|
// | "Lingua"                     | string | "IT" or "EN"; "" until the menu first runs  |
// | "Castello"                   | string | scene name of the castle being played       |
// | "Load"                       | int    | 1: the next dungeon start keeps the state   |
// | "Livello 1 " + scene name    | string | "Complete" once the dungeon is solved       |
// | scene name (bare)            | string | "Finito" once the rooms are finished        |
// | "tempo " + scene name        | string | level clock at the solution, "%.7g" style   |
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace castelli::progress {

inline constexpr std::string_view kLinguaKey = "Lingua";
inline constexpr std::string_view kCastelloKey = "Castello";
inline constexpr std::string_view kLoadKey = "Load";
inline constexpr std::string_view kLevelOnePrefix = "Livello 1 ";  ///< ends with a space
inline constexpr std::string_view kTimePrefix = "tempo ";          ///< ends with a space
inline constexpr std::string_view kComplete = "Complete";
inline constexpr std::string_view kFinished = "Finito";

// ---- the language ----
/// The stored language code, unchanged ("" before the first run of the menu).
std::string languageCode();
/// Stores the language code.
void setLanguageCode(std::string_view code);
/// Whether the stored language is exactly "IT"; any other value selects English.
bool italian();
/// Whether a screen being built shows Italian: "IT" is stored, or nothing is stored yet (the
/// first run, which the language component turns into "IT" as the first scene starts).
bool showsItalian();
/// `base` with the stored language code appended, no separator ("Text" -> "TextIT").
std::string withLanguage(std::string_view base);
/// Picks the Italian or the English text by the stored language.
std::string_view pick(std::string_view italianText, std::string_view englishText);

// ---- the castle being played and the resume flag ----
std::string castello();
void setCastello(std::string_view sceneName);
int load();
void setLoad(int value);

// ---- per-castle keys ----
/// "Livello 1 " + scene name.
std::string levelOneKey(std::string_view sceneName);
/// "tempo " + scene name.
std::string timeKey(std::string_view sceneName);
/// Whether level 1 of the castle is solved ("Complete").
bool levelOneComplete(std::string_view sceneName);
void markLevelOneComplete(std::string_view sceneName);
/// Whether the castle's rooms are finished (its bare key holds "Finito").
bool finished(std::string_view sceneName);
void markFinished(std::string_view sceneName);
/// Stores the level clock at the solution under "tempo " + scene name.
void setLevelTime(std::string_view sceneName, float seconds);
/// The stored level clock; nothing when absent or not a number (logged).
std::optional<float> levelTime(std::string_view sceneName);

// ---- the time text ----
/// A float as culture-invariant text in general form: up to seven significant digits, a point,
/// an exponent as "E+07" / "E-05" when needed (12.34 -> "12.34", 0.1 -> "0.1").
std::string formatTime(float seconds);
/// Reads such a text (also plain decimals and integers); nothing for anything else.
std::optional<float> parseTime(std::string_view text);

}  // namespace castelli::progress
