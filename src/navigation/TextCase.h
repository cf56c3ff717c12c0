// Upper-casing of the game's texts (castle names, riddles), UTF-8 aware for the accented
// letters of Italian: "sant'angelo" -> "SANT'ANGELO", "città" -> "CITTÀ".
#pragma once

#include <string>
#include <string_view>

namespace castelli {

/// `text` in upper case: ASCII letters and the Latin-1 letters à..þ (except ÷); every other
/// byte, apostrophes and spaces included, is kept as it is.
std::string toUpperText(std::string_view text);

}  // namespace castelli
