// The riddle button of the dungeon: opens the riddle panel "Canvas"/"DomandaFinale" with the
// enigma's riddle in upper case (and "Canvas"/"Pannello" behind it) and stops the player; a
// second press closes both and gives the stick back.
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

class MobileJoystick;

class Domanda : public ComponentOf<Domanda> {
  public:
    ObjectRef paneldmd;               ///< the riddle panel "Canvas"/"DomandaFinale"
    ObjectRef domanda;                ///< its label "Canvas"/"DomandaFinale"/"Domandona"
    ObjectRef pannello;               ///< "Canvas"/"Pannello"
    ComponentRef<MobileJoystick> rg;  ///< the movement stick
    bool clicco = true;               ///< true while the riddle panel is closed

    void awake() override;
    /// Opens the riddle panel when it is closed, closes it when it is open.
    void Clickk();
};

/// Marks the riddle panel; it has no behaviour.
class DomandaFinale : public ComponentOf<DomandaFinale> {};

}  // namespace castelli
