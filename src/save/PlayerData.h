// The saved record of a dungeon level in progress: one file per castle and language.
#pragma once

#include <cstdint>
#include <string>

namespace castelli {

/// What a save file holds; a fresh record is 0, "", 0, 0.
struct PlayerData {
    float time = 0.0f;     ///< the level clock, in seconds elapsed in the level
    std::string appoggio;  ///< the letters line: letters found in order, then "-" per letter left
    std::int32_t numero = 0;  ///< index of the enigma chosen, in the castle's enigma list
    std::int32_t vite = 0;    ///< hearts left, 0 to 3

    bool operator==(const PlayerData&) const = default;
};

}  // namespace castelli
