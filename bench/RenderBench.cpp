// The cost of drawing the dungeon: a frame at 1280 x 720 with its HUD and question panel.
// The GL benchmarks need a context (SDL's off-screen driver gives one without a display)
// and skip themselves without it.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <memory>

#include "frontend/DemoScene.h"
#include "frontend/Graphics.h"
#include "frontend/RenderBatches.h"
#include "frontend/Window.h"

namespace castelli {
namespace {

struct Context {
    Window window;
    Graphics graphics;
    bool ready = false;

    Context() {
        if (!SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        options.vsync = false;
        ready = window.open(options) && graphics.init();
    }
    ~Context() {
        if (ready) graphics.shutdown();
    }
};

Context& context() {
    static Context c;
    return c;
}

const RenderScene& dungeon() {
    static const RenderScene scene = makeDungeonScene(14, 14, 1);
    return scene;
}

// Culling, grouping and light choice of a whole 14 x 14 dungeon, on the CPU alone.
void BM_DungeonBatches(benchmark::State& state) {
    const RenderScene& scene = dungeon();
    const Frustum frustum = Frustum::fromMatrix(projectionMatrix(scene.camera, 16.0f / 9.0f) *
                                                viewMatrix(scene.camera));
    BatchList batches;
    std::vector<ChosenLight> lights;
    for (auto _ : state) {
        buildBatches(scene, frustum, batches);
        selectLights(scene, frustum, Renderer::kMaxLights, lights);
        benchmark::DoNotOptimize(batches.instances.data());
    }
    state.counters["meshes"] = double(scene.meshes.size());
    state.counters["lights"] = double(scene.lights.size());
    state.counters["batches"] = double(batches.batches.size());
}
BENCHMARK(BM_DungeonBatches);

// What the CPU spends issuing one dungeon frame; the GPU finishes outside the timing.
void BM_DungeonFrameSubmit(benchmark::State& state) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    const UiDrawList ui = makeDemoUi(DemoScreen::Question);
    for (auto _ : state) {
        c.graphics.render(dungeon(), ui, {1280, 720});
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = c.graphics.drawCalls();
    state.counters["instances"] = c.graphics.sceneStats().instances;
}
BENCHMARK(BM_DungeonFrameSubmit)->Unit(benchmark::kMillisecond);

// A whole frame, drawing included (on a software renderer, mostly the drawing).
void BM_DungeonFrameComplete(benchmark::State& state) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    const UiDrawList ui = makeDemoUi(DemoScreen::Question);
    c.graphics.setSamples(int(state.range(0)));
    for (auto _ : state) {
        c.graphics.render(dungeon(), ui, {1280, 720});
        glFinish();
    }
    c.graphics.setSamples(Graphics::kSamples);
    state.counters["draw_calls"] = c.graphics.drawCalls();
}
// Without and with multisampling.
BENCHMARK(BM_DungeonFrameComplete)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace castelli
