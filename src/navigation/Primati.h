// The records on the castle choice: under each castle's name on its button "Canvas"/"Panel"/
// home button, the label "Record" says whether the castle is finished and its best time and
// fewest mistakes; the name moves up to make room. Kept up to date every frame (the language
// and the erase change it while "Home" is shown).
#pragma once

#include "platform/Component.h"

namespace castelli {

class Primati : public ComponentOf<Primati> {
  public:
    void update(float dt) override;
};

}  // namespace castelli
