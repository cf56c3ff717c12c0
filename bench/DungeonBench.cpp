// Building the dungeon of a 13-letter solution (a 14 x 14 maze): the builder's Generate alone
// (the maze, its floors, walls, candles, pillars and pads), with the first frame after it (whose
// physics step brings the new colliders into the world), and with the scene load around it.
#include <benchmark/benchmark.h>

#include <string>

#include "FreshRun.h"
#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "quiz/ParserXML.h"

namespace castelli {
namespace {

constexpr const char* kSolution = "ricostruzione";  // 13 letters: 14 x 14

EngineConfig benchConfig() {
    EngineConfig config;
    config.persistentPrefs = false;
    return config;
}

/// An engine with the enigma controller holding the solution; the log kept quiet.
struct Dungeon {
    Dungeon() : engine(benchConfig()) {
        setLogSink([](LogLevel, std::string_view) {});
        freshRun(1);
        engine.activeScene().createObject("Risposta_object").addComponent<Risposta>().risposta_ans =
            kSolution;
    }
    ~Dungeon() { setLogSink({}); }
    MazeSpawner& enter() {
        // Each dungeon is the first of a run: the same maze every time, no pads of the last.
        freshRun(1);
        engine.loadSceneNow("Labirinto");
        return *engine.find("MazeSpawner")->getComponent<MazeSpawner>();
    }
    void count(benchmark::State& state) {
        state.counters["objects"] = static_cast<double>(engine.objectCount());
        state.counters["walls"] = static_cast<double>(engine.findAllByName("Wall(Clone)").size());
    }
    Engine engine;
};

void BM_DungeonGenerate14(benchmark::State& state) {
    Dungeon dungeon;
    for (auto _ : state) {
        state.PauseTiming();
        MazeSpawner& builder = dungeon.enter();
        state.ResumeTiming();
        builder.Generate();
    }
    dungeon.count(state);
}
BENCHMARK(BM_DungeonGenerate14)->Unit(benchmark::kMillisecond);

void BM_DungeonGenerateAndFirstStep14(benchmark::State& state) {
    Dungeon dungeon;
    for (auto _ : state) {
        state.PauseTiming();
        MazeSpawner& builder = dungeon.enter();
        dungeon.engine.runFrame(kPhysicsStep);
        state.ResumeTiming();
        builder.Generate();
        dungeon.engine.runFrame(kPhysicsStep);
    }
    dungeon.count(state);
}
BENCHMARK(BM_DungeonGenerateAndFirstStep14)->Unit(benchmark::kMillisecond);

void BM_DungeonLoadAndGenerate14(benchmark::State& state) {
    Dungeon dungeon;
    for (auto _ : state) dungeon.enter().Generate();
    dungeon.count(state);
}
BENCHMARK(BM_DungeonLoadAndGenerate14)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace castelli
