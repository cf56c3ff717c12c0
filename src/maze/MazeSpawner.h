// The dungeon builder on "MazeSpawner": lays a generated maze out as floor, walls, candles and
// pillars, places one letter pad per letter still to find on a free dead end, and runs the
// level clock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace castelli {

class MazeSpawner : public ComponentOf<MazeSpawner> {
  public:
    // ---- the level clock and the free pad spots (class-wide) ----
    static float Timer;    ///< the level clock, in seconds
    static bool bolean;    ///< true while the level clock runs
    static std::vector<float> xi;  ///< x of each free pad spot
    static std::vector<float> zi;  ///< z of each free pad spot

    static float GetTime() { return Timer; }
    static void SetTime(float time) { Timer = time; }

    std::string Risposta;  ///< the solution in upper case; '*' marks letters already placed

    /// Places a pad for `letter` at a drawn free spot (after a wrong answer).
    void setPositionStatic(std::string letter);
};

}  // namespace castelli
