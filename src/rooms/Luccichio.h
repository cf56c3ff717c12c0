// The keys of the rooms catch the eye: each key's light "Bagliore" swells and fades, with a
// bright spark "Scintilla" at its heart, so that a key shows across a hall (20 m and more).
// The component also remembers whether the player has touched the key, for the rooms' count
// of keys still to try (`ContaChiavi`).
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

class Luccichio : public ComponentOf<Luccichio> {
  public:
    /// Seconds of one swell and fade.
    static constexpr float kPeriod = 1.4f;
    /// Height of the glow above the key, units.
    static constexpr float kLift = 0.35f;
    float minIntensity = 0.9f;  ///< the light at its faintest
    float maxIntensity = 2.2f;  ///< and at its brightest
    bool toccata = false;       ///< the player's body has entered the key's volume

    void update(float dt) override;
    void onTriggerEnter(GameObject& other) override;
};

/// The rooms' count of keys not touched yet, on the label "Canvas"/"Chiavi"/"Text": "Chiavi da
/// provare: 4" / "Keys left to try: 4". When the right key ("vera") is touched, the notice says
/// "Hai trovato la chiave!" / "You found the key!" over the final question.
class ContaChiavi : public ComponentOf<ContaChiavi> {
  public:
    void update(float dt) override;
    /// Keys not touched yet.
    int restanti() const { return left_; }

  private:
    int left_ = -1;
    bool found_ = false;
};

}  // namespace castelli
