// The back button of every screen: one level up, with the clean-up of the level left behind.
//
// "Home" and "Approfondimenti" go back to the main menu. "Labirinto" goes back to "Home" and
// drops the enigma controller, keeping the level clock, the letters line and "Load" as they are
// (the castle choice resets or restores them). A rooms scene goes back to "Home" and clears the
// level: "Load" = 1, the level clock stopped at 0, no letters line, no enigma controller, no
// loading overlay.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Back : public ComponentOf<Back> {
  public:
    void Backhome();
};

}  // namespace castelli
