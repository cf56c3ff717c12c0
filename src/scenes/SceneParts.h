// The part builders of the dungeon scene "Labirinto" and of the rooms scenes.
//
// LabirintoScene.cpp builds the skeleton (the "Canvas" with the movement stick and the options
// panel, the introduction pages, the loading overlay) and calls these, each written in its own
// file beside the components it sets up.
#pragma once

#include <string_view>

namespace castelli {

class GameObject;
class Scene;

/// Question panel, answer buttons, hearts, letters and right-answers labels, riddle panel,
/// enigma panel label, time label, the wrong-answer panel, "Audio" and the extra sticks
/// (LabirintoQuiz.cpp).
void buildLabirintoQuiz(Scene& scene, GameObject& canvas);
/// The game-over panel "Perso", built last so that it covers the whole heads-up display
/// (LabirintoQuiz.cpp).
void buildLabirintoGameOver(Scene& scene, GameObject& canvas);
/// "MazeSpawner" with its templates (floor, wall, candle, pillar, goal, the 26 letter pads) and
/// the clock display "Canvas"/"Timer" (LabirintoMaze.cpp).
void buildLabirintoMaze(Scene& scene, GameObject& canvas);
/// The player "FPSController" with its body, camera and pick-up trigger, and the rotation stick
/// (LabirintoPlayer.cpp).
void buildLabirintoPlayer(Scene& scene, GameObject& canvas);
/// The map button and panel, the letters strip and the notice of the heads-up display
/// (LabirintoGuide.cpp).
void buildLabirintoGuide(Scene& scene, GameObject& canvas);
/// The enigma board on "Canvas"/"Game Over" (check button, "Esito", the slot and tile template)
/// and the save button's part of the options panel (LabirintoEnigma.cpp).
void buildLabirintoEnigma(Scene& scene, GameObject& canvas);
/// The player of a castle's rooms scene (RoomsPlayer.cpp).
void buildRoomsPlayer(Scene& scene, GameObject& canvas, std::string_view castleScene);
/// The rooms of a castle: their geometry, the key and its hiding component, the final question
/// panel "Enigma", the victory and game-over panels, the key page sets and the in-depth panel
/// (RoomsLevel.cpp).
void buildRoomsLevel(Scene& scene, GameObject& canvas, std::string_view castleScene);

}  // namespace castelli
