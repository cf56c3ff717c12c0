// The close button of the riddle panel: hides "Canvas"/"DomandaFinale" and "Canvas"/"Pannello"
// and gives the movement stick back.
#pragma once

#include "navigation/MobileJoystick.h"
#include "platform/Component.h"

namespace castelli {

class Close : public ComponentOf<Close> {
  public:
    ObjectRef paneldmd;               ///< "Canvas"/"DomandaFinale"
    ObjectRef pannello;               ///< "Canvas"/"Pannello"
    ComponentRef<MobileJoystick> rg;  ///< "Canvas"/"MobileJoystick"

    void awake() override;
    /// Switches the stick on, hides the two panels, then registers the stick's axes.
    void exit();

  private:
    void bind();
};

}  // namespace castelli
