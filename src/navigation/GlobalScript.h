// The one object that lives for the whole run: it remembers whether "Home" has been seen, so
// the information panel shows on the first arrival at "Home" and never again in the run.
#pragma once

#include "platform/Component.h"

namespace castelli {

class GlobalScript : public ComponentOf<GlobalScript> {
  public:
    bool panel_info = false;  ///< "Home" has been loaded once in this run
    ObjectRef info_panel;     ///< the last "Info" found in "Home"

    void awake() override;
    void onSceneLoaded(std::string_view sceneName) override;

  private:
    bool duplicate_ = false;  // a later copy, destroyed at once
};

}  // namespace castelli
