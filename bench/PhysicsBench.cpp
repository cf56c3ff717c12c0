// One physics step of the dungeon: about 400 wall boxes on a floor, 30 letter pads, and the
// player's capsule walking into walls and sliding along them; in a world of its own, and in the
// game's "Labirinto" with the first-person controller driving it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PlayerDungeon.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/MazeWorld.h"
#include "platform/physics/PhysicsScene.h"
#include "player/FirstPersonController.h"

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

/// The physics of one step of the game's dungeon: the controller's step (input, turn, ground
/// cast, move against the walls, step cycle, camera) and the scene's physics step (transforms
/// checked, the world stepped, contacts reported).
void BM_DungeonPhysicsStep(benchmark::State& state) {
    PlayerDungeon dungeon;
    Engine& engine = dungeon.engine;
    auto* controller = engine.findObjectOfType<FirstPersonControllerBase>();
    PhysicsScene* physics = physicsOf(engine.activeScene());
    if (!controller || !physics) {
        state.SkipWithError("no player or physics in the dungeon");
        return;
    }
    std::vector<castelli::ContactEvent> events;
    int againstWalls = 0;
    for (auto _ : state) {
        controller->fixedUpdate(kPhysicsStep);
        events.clear();
        physics->step(kPhysicsStep, events);
        againstWalls += hasFlags(controller->m_CollisionFlags, CollisionFlags::Sides);
        benchmark::DoNotOptimize(events.size());
    }
    state.counters["againstWalls"] =
        benchmark::Counter(againstWalls, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_DungeonPhysicsStep);

}  // namespace
}  // namespace castelli::physics
