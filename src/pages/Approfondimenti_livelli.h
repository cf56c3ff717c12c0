// The in-depth button of a rooms scene's options panel: opens "Canvas"/"PanelApprofondimenti"
// with the loaded castle's page set in the stored language and the panel's "Back", "Forward"
// and "OK" (paged and closed by ForwardBisaccia).
#pragma once

#include "platform/Component.h"

namespace castelli {

class Approfondimenti_livelli : public ComponentOf<Approfondimenti_livelli> {
  public:
    /// Opens the panel; in a scene that is no castle's rooms the panel opens empty.
    void approfo();
};

}  // namespace castelli
