// The five castles and every name each one goes by.
//
// Nothing in the game holds a castle as a record: every component names a castle by one of
// these fixed spellings and finds the others here. The table is the single source of them.
#pragma once

#include <array>
#include <string_view>

namespace castelli {

struct Castle {
    std::string_view sceneName;      ///< rooms scene; "Castello" value; key suffixes; save names
    std::string_view bankTag;        ///< element name in the question banks
    std::string_view pagesKey;       ///< in-depth page set name
    std::string_view picturePrefix;  ///< loading picture under "Loading"/"Panel", + language code
    std::string_view introPanel;     ///< introduction page, + language code
    std::string_view homeButton;     ///< button under "Canvas"/"Panel" of "Home"
    std::string_view pagesButton;    ///< button under "Canvas"/"Panel" of "Approfondimenti"
    std::string_view roomsKeyComponent;  ///< the key-hiding component of the rooms scene
    std::string_view displayName;        ///< the name as players read it on screen
};

/// The castle table, in the order Bisaccia, Monteverde, Morra De Sanctis, Sant'Angelo, Torella.
inline constexpr std::array<Castle, 5> kCastles{{
    {"bisaccia", "bisaccia", "bisaccia", "Bisaccia", "Panel0", "Button", "Button", "Bisaccia",
     "Bisaccia"},
    {"monteverde", "monteverde", "monteverde", "Monteverde", "Panel1", "Button (1)", "Button (1)",
     "Monteverde", "Monteverde"},
    {"morra de sanctis", "morradesanctis", "morra", "MorraDesanctis", "Panel4", "Button (3)",
     "Button (2)", "Morra", "Morra De Sanctis"},
    {"sant'angelo dei lombardi", "santangelo", "santangelo", "Santangelo", "Panel3", "Button (4)",
     "Button (3)", "Santangelo", "Sant'Angelo dei Lombardi"},
    {"torella dei lombardi", "torella", "torella", "Torella", "Panel2", "Button (2)", "Button (4)",
     "Torella", "Torella dei Lombardi"},
}};

/// The castle whose scene name is exactly `name`, or nullptr.
const Castle* castleBySceneName(std::string_view name);
/// The castle whose bank tag is exactly `tag`, or nullptr.
const Castle* castleByBankTag(std::string_view tag);
/// The castle whose pages key is exactly `key`, or nullptr.
const Castle* castleByPagesKey(std::string_view key);
/// Whether `name` is one of the five rooms scene names.
inline bool isCastleScene(std::string_view name) {
    return castleBySceneName(name) != nullptr;
}

/// The two language codes.
inline constexpr std::string_view kItalian = "IT";
inline constexpr std::string_view kEnglish = "EN";

}  // namespace castelli
