// The player's drawing quality, kept in the preference store and read by the renderer.
//
// | key       | type | values                                                            |
// |-----------|------|-------------------------------------------------------------------|
// | "Qualita" | int  | 1 low, 2 medium, 3 high; 0, absent or anything else: auto, picked |
// |           |      | from how fast the first frames of the 3D view draw                |
//
// The settings panel sets it (its row "Qualità" / "Quality").
#pragma once

#include <optional>
#include <string_view>

namespace castelli {

/// How much of the processor or the GPU a frame may take.
enum class Quality { Low, Medium, High };

/// Preference key of the player's choice.
inline constexpr std::string_view kQualityKey = "Qualita";

/// The stored choice; none for auto.
std::optional<Quality> storedQuality();
/// The choice in words, for the log: "low", "medium", "high" or "auto".
std::string_view qualityName(std::optional<Quality> quality);

}  // namespace castelli
