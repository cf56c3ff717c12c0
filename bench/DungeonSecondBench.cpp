// One simulated second of the game's dungeon, headless: 60 frames with their 50 physics steps,
// every component of the scene included (the player walking into walls, the sticks, the maze's
// clock, about two hundred flickering candles, the pads' animations, the heads-up display).
// Most of the time goes to the engine walking its 2,500 objects in each frame and each step.
#include <benchmark/benchmark.h>

#include "PlayerDungeon.h"
#include "player/FireLightScript.h"

namespace castelli {
namespace {

// Out of line, so an instruction count (valgrind --tool=callgrind
// --toggle-collect='*simulateSecond*') sees the timed work alone.
[[gnu::noinline]] void simulateSecond(Engine& engine) {
    engine.runFor(1.0f);
}

void BM_DungeonSimulatedSecond(benchmark::State& state) {
    PlayerDungeon dungeon;
    for (auto _ : state) simulateSecond(dungeon.engine);
    state.counters["objects"] = static_cast<double>(dungeon.engine.objectCount());
    state.counters["candles"] =
        static_cast<double>(dungeon.engine.findObjectsOfType<FireLightScript>().size());
}
BENCHMARK(BM_DungeonSimulatedSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace castelli
