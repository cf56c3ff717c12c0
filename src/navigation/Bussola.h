// The compass, a setting that is off unless the player turns it on (preference "Bussola", 1 on):
// an arrow at the top of the dungeon's screen, "Canvas"/"Bussola"/"Freccia", that points towards
// the nearest letter pad still to win, turned by where the player looks (straight up: ahead).
//
// `ImpostaBussola` is the settings row that turns it on and off: a button whose caption says
// the state ("Bussola: sì" / "Compass: on").
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace castelli {

/// The preference that holds the compass setting: 1 on, anything else off.
inline constexpr std::string_view kBussolaKey = "Bussola";
/// Whether the compass is on.
bool bussolaAccesa();
/// The settings row's caption for the present setting.
std::string bussolaCaption();

class Bussola : public ComponentOf<Bussola> {
  public:
    void update(float dt) override;
    /// Where the arrow "Freccia" last pointed: degrees clockwise from straight ahead.
    float angolo() const { return angolo_; }

  private:
    float angolo_ = 0.0f;
};

class ImpostaBussola : public ComponentOf<ImpostaBussola> {
  public:
    void update(float dt) override;
    /// Turns the compass on when it is off, off when it is on.
    void Cambia();
};

}  // namespace castelli
