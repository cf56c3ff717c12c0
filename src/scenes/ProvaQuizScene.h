// "Prova Quiz": a small stand-in for the dungeon around the quiz's part of it, with letter pads
// placed by hand, for tests of the quiz. It is not in the game's build order.
//
//   Canvas                   the quiz's part (buildLabirintoQuiz and its game-over panel), the
//                            movement stick, and a
//     Enigma                 rooms question panel with four answer buttons
//   MazeSpawner              the builder (pad templates, no floor or walls), holding the
//                            solution in upper case; its free spots exist 0.3 s after the start
//   Risposta_object          the enigma controller with the solution and the riddle (made only
//                            when none is kept from an earlier scene)
//   Loading                  "Image" + IT / EN and "Image (1)", hidden
//   Pads                     one pad per letter: "T(Clone)" ..., tagged "Lettera"
//   Segno x2                 tagged "Mark"
//   ProvaQuiz                `Tocca PATH` opens the question of a pad as the pick-up trigger does
//
// Loaded under its own name it is a rooms scene as far as the answer buttons go; tests load its
// builder under the name "Labirinto" to play the dungeon.
#pragma once

#include <string>

namespace castelli {

class Scene;

struct ProvaQuizSetup {
    std::string soluzione = "TORRE";                 ///< the enigma's solution
    std::string indovinello = "Un enigma di prova";  ///< its riddle
    std::string pads = "TORRE";                      ///< one pad per character, in a row
};

/// Builds the stand-in dungeon with `setup`.
void buildProvaQuiz(Scene& scene, const ProvaQuizSetup& setup = {});

}  // namespace castelli
