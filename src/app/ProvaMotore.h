// "Prova Motore": a small scene for the engine's own end-to-end scripts (tests/scripts/), kept
// out of the game's build order and added only to the engines of scripted runs.
#pragma once

namespace castelli {

class Engine;

/// Adds "Prova Motore" to `engine`'s scenes (after the game's) and, while it is the scene in
/// play, answers `touch` and `answer` with its own stand-ins of the player and the quiz.
void addProvaMotoreScene(Engine& engine);

}  // namespace castelli
