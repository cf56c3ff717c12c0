// One physics step of the dungeon: about 400 wall boxes on a floor, 30 letter pads, and the
// player's capsule walking into walls and sliding along them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/physics/CharacterBody.h"
#include "platform/physics/MazeWorld.h"

namespace castelli::physics {
namespace {

void countWorld(benchmark::State& state, const MazeWorld& maze) {
    state.counters["walls"] = static_cast<double>(maze.walls.size());
    state.counters["pads"] = static_cast<double>(maze.pads.size());
}

/// The controller's physics step: one move of the capsule, then the world's step.
void BM_MazeStepWithCharacter(benchmark::State& state) {
    MazeWorld maze(3, 0.95f, 30);
    CharacterBody body(maze.world,
                       {.position = MazeWorld::cellCentre(7, 7) + glm::vec3(0, 1.02f, 0)});
    float heading = 0.0f;
    for (auto _ : state) {
        heading += 0.013f;  // a slow turn keeps it pressing on changing walls
        const glm::vec3 walk(std::cos(heading) * 0.1f, -0.2f, std::sin(heading) * 0.1f);
        benchmark::DoNotOptimize(body.move(walk));
        maze.world.step();
        benchmark::DoNotOptimize(maze.world.events().size());
    }
    countWorld(state, maze);
}
BENCHMARK(BM_MazeStepWithCharacter);

/// The world's step alone, for comparison.
void BM_MazeStepWorldOnly(benchmark::State& state) {
    MazeWorld maze(3, 0.95f, 30);
    CharacterBody body(maze.world,
                       {.position = MazeWorld::cellCentre(7, 7) + glm::vec3(0, 1.02f, 0)});
    for (auto _ : state) {
        maze.world.step();
        benchmark::DoNotOptimize(maze.world.events().size());
    }
    countWorld(state, maze);
}
BENCHMARK(BM_MazeStepWorldOnly);

}  // namespace
}  // namespace castelli::physics
