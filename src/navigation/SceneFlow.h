// The scenes of the game by name, and the small moves every screen shares: the back key and
// quitting.
//
// "Animate Panel" (main menu, build index 0) -> "Home" (castle choice) -> "Labirinto" (level 1,
// the dungeon, shared by all castles) -> the castle's rooms scene (level 2, named by its scene
// name); "Approfondimenti" (in-depth pages) is reached from the main menu.
#pragma once

#include <string_view>

namespace castelli {

inline constexpr std::string_view kAnimatePanelScene = "Animate Panel";
inline constexpr std::string_view kHomeScene = "Home";
inline constexpr std::string_view kApprofondimentiScene = "Approfondimenti";
inline constexpr std::string_view kLabirintoScene = "Labirinto";

/// Whether the back key (Escape, or the device's back button) went down this frame.
bool backKeyDown();
/// Takes this frame's back key for an open panel that closes on it: true when the key went down
/// (and was not taken already); backKeyDown() is then false for the rest of the frame.
bool claimBackKey();
/// Keeps the dungeon level in progress as the castle's save, through the save button's own
/// path (`Salvataggio.Save` on "Canvas"), before the player leaves it.
void saveLevelInProgress();
/// Ends the game: the preference store is already on disk (every change is written through);
/// the program stops after this frame with exit status 0.
void quitGame();

}  // namespace castelli
