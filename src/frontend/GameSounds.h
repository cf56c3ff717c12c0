// The sounds of the game: every clip an AudioSource plays (the engine records each play) is
// given to the audio device under the name of one of its synthesised clips.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace castelli {

class AudioDevice;
class Engine;

/// The clip every name the game plays falls back to when no synthesised clip fits it.
inline constexpr std::string_view kFallbackClip = "click";

/// The synthesised clip for the clip name `clip` of the game, among `known` (the device's
/// names): the same name, the same name written another way ("Game Over", "game_over" and
/// "gameover" are one), the base of numbered variants ("footstep" takes turns among
/// "footstep1" ...), a few names the game uses for the same sounds ("check"), else
/// kFallbackClip. Empty for an empty name.
std::string resolveClipName(std::string_view clip, const std::vector<std::string>& known);

/// Plays on a device what the engine's audio sources played since the last call.
class GameSounds {
  public:
    /// Drains `engine.takeAudioEvents()` into `device` (stops are not played).
    void play(Engine& engine, AudioDevice& device);

  private:
    std::vector<std::string> known_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace castelli
