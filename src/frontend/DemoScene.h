// Test scenes for looking at the renderer without the game: a candle-lit corridor with a
// letter pad, a whole dungeon, and the UI screens drawn over them. Used by the demo tool
// and the benchmark.
#pragma once

#include <cstdint>

#include "frontend/RenderScene.h"
#include "frontend/UiDrawList.h"

namespace castelli {

/// A corridor five cells long: stone floor, brick walls, pillars, candles on the walls and
/// a gold letter pad with a big "A" at its end. `time` moves the flames.
RenderScene makeCorridorScene(float time);

/// A whole dungeon of `rows` x `columns` cells laid out like the game's (walls, pillars,
/// candles on the front and left walls, pads on some dead ends), seen from inside one
/// corridor, or from above when `overview` is true.
RenderScene makeDungeonScene(int rows, int columns, std::uint32_t seed, bool overview = false);

enum class DemoScreen { None, Hud, Question, Enigma, Loading, Menu };

/// A UI screen on the reference canvas.
UiDrawList makeDemoUi(DemoScreen screen, float time = 0.0f);

}  // namespace castelli
