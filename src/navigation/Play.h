// The play button of a level's introduction pages: closes them and lets the player start.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Play : public ComponentOf<Play> {
  public:
    /// In the dungeon: puts the player at its start, removes "Esagono" and closes the castle's
    /// page of "Canvas Intro"; in a rooms scene: closes the castle's page of "Canvas Intro2".
    void play();
};

}  // namespace castelli
