// The engine's frame and lookups: an empty frame, a frame over 2,000 live objects, a path.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"

namespace castelli {
namespace {

// Its update is one multiply and one add, so a frame over many of these spends its time mainly on
// the engine reaching them.
class Spinner : public ComponentOf<Spinner> {
  public:
    float angle = 0.0f;
    void update(float dt) override { angle += 90.0f * dt; }
};

EngineConfig benchConfig() {
    EngineConfig config;
    // Neither registered scenes nor stored preferences take part, which keeps both out of the
    // timings.
    config.useRegisteredScenes = false;
    config.persistentPrefs = false;
    return config;
}

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(benchConfig());
    for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_EmptyFrame);

// 2,000 objects in a dungeon-like tree (40 rows of 50), each with an each-frame component.
void buildRows(Scene& scene) {
    // Each row is a parent and 49 cells, so 40 x (1 + 49) = 2,000 objects. The parent needs its
    // own Spinner, or only 1,960 would have one.
    for (int row = 0; row < 40; ++row) {
        GameObject& parent = scene.createObject("Row " + std::to_string(row));
        for (int i = 0; i < 49; ++i) {
            GameObject& o = scene.createObject("Cell (" + std::to_string(i) + ")", &parent);
            o.addComponent<Spinner>();
        }
        parent.addComponent<Spinner>();
    }
}

void BM_FrameOver2000Objects(benchmark::State& state) {
    Engine engine(benchConfig());
    buildRows(engine.activeScene());
    for (auto _ : state) engine.runFrame();
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_FrameOver2000Objects);

void BM_PathLookupAmong2000(benchmark::State& state) {
    Engine engine(benchConfig());
    buildRows(engine.activeScene());
    engine.activeScene().createObject("Canvas");
    // Relies on a new root going to the end of the list, so no other root may be created between
    // these two lines.
    GameObject& canvas = *engine.activeScene().rootObjects().back();
    // The inner call runs first because its result is the parent; the chain is complete before the
    // timed lookups begin.
    engine.activeScene().createObject("Risposta 4",
                                      &engine.activeScene().createObject("Panel", &canvas));
    for (auto _ : state) benchmark::DoNotOptimize(engine.find("Canvas/Panel/Risposta 4"));
}
BENCHMARK(BM_PathLookupAmong2000);

}  // namespace
}  // namespace castelli
