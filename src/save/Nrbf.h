// The save-file stream: one `PlayerData` in the binary object-serialization layout
// (MS-NRBF), all integers little-endian, strings as a 7-bit-encoded UTF-8 byte length
// followed by the bytes:
//
//   header      0, root id 1, header id -1, major 1, minor 0                   17 bytes
//   library     12, library id 2, library name
//   class       5, object id 1, "PlayerData", 4 members "time" "appoggio" "numero" "vite",
//               kinds 0 1 0 0, primitive types 11 8 8, library id 2
//   values      time float32; string object 6, object id 3, text; numero int32; vite int32
//   end         11
//
// The reader treats every file as hostile: each record type, name, kind and type is
// checked, every length is checked against the bytes left before anything is allocated,
// object ids must refer to each other consistently and nothing may follow the end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "save/PlayerData.h"

namespace castelli {

/// Display name of the module that defines `PlayerData`, written in the library record.
inline constexpr std::string_view kPlayerDataLibraryName =
    "CinqueCastelli, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The whole stream for `data`, byte for byte as laid out above.
std::string writePlayerData(const PlayerData& data);

/// Reads one stream; nothing when it is not exactly one well-formed `PlayerData`, with the
/// reason ("at byte 40: member 2 is 'apoggio', expected 'appoggio'") in `reason` if given.
/// Any library name is accepted, and a null object in place of the letters line reads as "".
std::optional<PlayerData> readPlayerData(std::span<const std::uint8_t> bytes,
                                         std::string* reason = nullptr);
/// The same, over the bytes of a string (a file read whole).
std::optional<PlayerData> readPlayerData(std::string_view bytes, std::string* reason = nullptr);

}  // namespace castelli
