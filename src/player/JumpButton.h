// The virtual button "Jump" that the first-person controller reads: Space on the keyboard or
// the game pad's bottom face button press it. Switched off, it leaves the input manager and
// no jump is asked for.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Input.h"

namespace castelli {

class JumpButton : public ComponentOf<JumpButton> {
  public:
    std::string buttonName = "Jump";

    void onEnable() override;
    void onDisable() override;
    void update(float dt) override;

  private:
    std::shared_ptr<VirtualButton> button_;
};

}  // namespace castelli
