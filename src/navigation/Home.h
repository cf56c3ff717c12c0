// The castle choice "Home": shows the information text in the player's language, keeps each
// castle's button pressable until that castle is finished, and goes back to the main menu on
// the back key.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Home : public ComponentOf<Home> {
  public:
    ObjectRef Info;  ///< the information panel "Info" (set in the scene)

    void awake() override;
    void update(float dt) override;
    void remapReferences(const std::function<ObjectRef(ObjectRef)>& map) override {
        Info = map(Info);
    }

    /// Makes each castle button under "Canvas"/"Panel" pressable exactly when its castle is
    /// not finished (Monteverde, Torella, Sant'Angelo, Morra De Sanctis, Bisaccia).
    static void refreshCastleButtons();
};

}  // namespace castelli
