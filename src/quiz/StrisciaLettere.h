// The letters strip of the dungeon's heads-up display, "Canvas"/"Lettere Vinte": one box per
// letter of the solution along the top of the screen, the letters won so far in the order won
// (as the letters line holds them), always in view. A right answer shows "Giusto!" / "Right!"
// ("Canvas"/"Giusto") over the question for a moment and flies the won letter ("Canvas"/"Volo")
// from there into its box.
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

class StrisciaLettere : public ComponentOf<StrisciaLettere> {
  public:
    /// Seconds "Giusto!" stays up.
    static constexpr float kPraiseSeconds = 1.6f;
    /// Seconds the won letter flies.
    static constexpr float kFlightSeconds = 0.8f;
    /// Width of a box and the step between boxes, reference units.
    static constexpr float kBox = 70.0f;
    static constexpr float kStep = 80.0f;

    void update(float dt) override;

    /// The letters the strip shows, '-' for an empty box.
    const std::string& mostrate() const { return shown_; }

  private:
    void build(int boxes);
    void showBox(int index, char letter);
    void fly(float dt);

    std::string shown_;  // what the boxes show
    int wonSeen_ = -1;   // letters won at the last frame (-1 before the first)
    int flying_ = -1;    // the box the flying letter goes to
    char flyingLetter_ = 0;
    float flightTime_ = 0.0f;
    float praiseLeft_ = 0.0f;
};

}  // namespace castelli
