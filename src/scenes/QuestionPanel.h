// The question panel of a level, as the dungeon and the rooms scenes both show it: a label
// "Text" for the question and the answer buttons "Risposta 1" ... "Risposta 4", each with its
// label "Text", its picture and a ClickRisposta bound to its click.
#pragma once

#include <string>

namespace castelli {

class GameObject;
class Scene;

/// Builds the question panel `name` ("Panel" in the dungeon, "Enigma" in a rooms scene) under
/// `canvas`, centred and clear of the sticks; `losePanel` is the wrong-answer panel the buttons
/// show (none in a rooms scene).
GameObject& buildQuestionPanel(Scene& scene, GameObject& canvas, std::string name,
                               GameObject* losePanel);

}  // namespace castelli
