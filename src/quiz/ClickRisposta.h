// The answer buttons: each of "Risposta 1" ... "Risposta 4" carries a ClickRisposta that passes a
// press to the quiz of its scene and, in the dungeon, acts on the result: the judged question
// stays 3 seconds, then closes (with the wrong-answer panel after a wrong one), or, with no
// hearts left, the game-over panel shows for 4 seconds and the game restarts from build index 0.
//
// The class-wide `vite` is the level's hearts count that lasts between scenes and is saved; it
// is copied into the dungeon quiz when the dungeon has loaded and back after every answer.
//
// In a rooms scene a press goes to `ParserLivello2` on "Canvas", through
// `CheckAnswerLivello2(const std::string& risposta, const std::string& domanda, GameObject&
// button)` (or with a `GameObject*` button); nothing else happens here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace castelli {

class MobileJoystick;

class ClickRisposta : public ComponentOf<ClickRisposta> {
  public:
    // ---- class-wide ----
    static int vite;          ///< the level's hearts, kept between scenes and saved
    static ObjectRef vite01;  ///< heart 1, "Canvas"/"Vite"/"Button" (dungeon only)
    static ObjectRef vite02;  ///< heart 2, "Canvas"/"Vite"/"Button (1)"
    static ObjectRef vite03;  ///< heart 3, "Canvas"/"Vite"/"Button (2)"

    static int GetVite() { return vite; }
    static void SetVite(int viteapp) { vite = viteapp; }

    // ---- set in the scene ----
    ObjectRef panel_lose;  ///< the wrong-answer panel, with "TextIT" and "TextEN"

    // ---- found at creation ----
    ObjectRef panel;    ///< "Canvas"/"Panel" in the dungeon, "Canvas"/"Enigma" elsewhere
    ObjectRef button1;  ///< "Risposta 1" ... "Risposta 4" under panel
    ObjectRef button2;
    ObjectRef button3;
    ObjectRef button4;
    ObjectRef Game_Over;           ///< "Canvas"/"Perso" (dungeon only)
    std::vector<ObjectRef> marks;  ///< the objects tagged "Mark", gathered at a wrong answer
    ObjectRef Joy1;                ///< "Canvas"/"MobileJoystick"
    ObjectRef Joy2;                ///< "Canvas"/"MobileJoystick (1)"
    ObjectRef Analog1;             ///< "Canvas"/"MobileJoystick (2)"
    ObjectRef Analog2;             ///< "Canvas"/"MobileJoystick_rotation"
    ComponentRef<MobileJoystick> joystick;  ///< the movement stick

    void awake() override;
    void onSceneLoaded(std::string_view sceneName) override;

    /// A press of the answer button that carries this component.
    void risposta();
    /// Closes the judged question (3 seconds after a press that leaves hearts).
    void DoSomething();
    /// The game is lost: the game-over panel, then Restart 4 seconds later.
    void Loose();
    /// Back to build index 0 with the level's letters cleared.
    void Restart();

  private:
    std::vector<ObjectRef> answerButtons() const { return {button1, button2, button3, button4}; }
};

/// Presses, as a finger would, an answer button of the open question (the dungeon's or the
/// rooms') that the bank marks right (`right` true) or wrong; the press runs at the next frame.
/// "" when pressed, else why not. This is the script command `answer right|wrong`.
std::string pressAnswerButton(bool right);

}  // namespace castelli
