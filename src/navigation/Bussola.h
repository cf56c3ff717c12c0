// The compass, a setting that is off unless the player turns it on (the row "Bussola" of the
// settings table): an arrow at the top of the dungeon's screen, "Canvas"/"Bussola"/"Freccia",
// that points towards the nearest letter pad still to win, turned by where the player looks
// (straight up: ahead). It gives way over a question and the enigma board.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Bussola : public ComponentOf<Bussola> {
  public:
    void update(float dt) override;
    /// Where the arrow "Freccia" last pointed: degrees clockwise from straight ahead.
    float angolo() const { return angolo_; }

  private:
    float angolo_ = 0.0f;
};

}  // namespace castelli
