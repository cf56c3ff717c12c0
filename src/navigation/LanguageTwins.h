// Keeps the language twins ("TextIT"/"TextEN", "ImageIT"/"ImageEN") below its object in step
// with the stored language: each time the object becomes active, and each frame when asked.
//
// For panels whose texts are not the game's own business: headings and captions of option
// and confirmation panels that may open after the language was switched. Objects the game
// chooses by language when their scene is made (the information panel of "Home", the
// introductions) do not carry it, so they keep the language they were made in.
#pragma once

#include "platform/Component.h"

namespace castelli {

class LanguageTwins : public ComponentOf<LanguageTwins> {
  public:
    bool everyFrame = false;  ///< follow a switch at once (a language button is on screen)

    /// Shows the stored language's twin of every pair at or below this object.
    void refresh();

    void onEnable() override { refresh(); }
    void update(float /*dt*/) override {
        if (everyFrame) refresh();
    }
};

}  // namespace castelli
