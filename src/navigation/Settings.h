// The options panel "Canvas"/"Option", opened and closed by the gear through the animator of
// "Canvas". Inside a level the panel also freezes the movement stick and the level clock while
// it is open; closing it there always leaves the clock running.
#pragma once

#include "navigation/MobileJoystick.h"
#include "platform/Animator.h"
#include "platform/Component.h"

namespace castelli {

class Settings : public ComponentOf<Settings> {
  public:
    ComponentRef<Animator> animator;  ///< the animator of "Canvas"
    ObjectRef paneldmd;               ///< "Canvas"/"Option"
    ComponentRef<MobileJoystick> rg;  ///< "Canvas"/"MobileJoystick", looked up inside a level

    void awake() override;
    /// Opens the options panel (trigger "Option").
    void Option();
    /// Closes it (trigger "Close_option").
    void close_panel_option();

  private:
    static bool insideLevel();
    void bindStick();
    void fire(std::string_view trigger);
};

}  // namespace castelli
