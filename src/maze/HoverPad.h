// The pick-up trigger on the player's body: what happens when the body walks into something.
//
// - A letter pad (tag "Lettera"): the movement stick is suspended, the pad's idle animation
//   stops and, in "Labirinto", the question panel opens with the dungeon quiz's question for
//   that pad (`appoggio.GetDomanda` on "Canvas"; the quiz keeps the pad and removes it after
//   the answer).
// - A wrong key of the rooms ("Chiave(Clone)", "Chiave_Santangelo(Clone)"): the stick stops, a
//   message shows, and 2 seconds later one of the three page sets not shown yet in this scene
//   opens and the key disappears.
// - The right key ("vera"): the final question opens at once (`ParserLivello2.GetDomanda`).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace castelli {

class MobileJoystick;

class HoverPad : public ComponentOf<HoverPad> {
  public:
    /// Seconds a wrong key's message shows before its page set opens.
    static constexpr float kPagesDelay = 2.0f;

    ObjectRef panel;   ///< "Canvas"/"Panel" in "Labirinto"; "Canvas"/"Enigma" in a rooms scene
    ObjectRef enigma;  ///< rooms scenes: the final question's panel "Canvas"/"Enigma"
    ComponentRef<MobileJoystick> rg;  ///< the movement stick "Canvas"/"MobileJoystick"
    std::vector<int> array;           ///< page sets of the wrong keys not shown yet in this scene

    void awake() override;
    void onTriggerEnter(GameObject& other) override;

    /// Opens the question for the letter pad `pad`.
    void call(GameObject& pad);
    /// Shows a wrong key's page set after the wait, then removes the key.
    Routine Contenuti(ObjectRef key);

  private:
    void wrongKey(GameObject& key);
    MobileJoystick* stick();
};

}  // namespace castelli
