// The cost of drawing the dungeon: a frame at 1280 x 720 with its HUD and question panel, on
// the renderer's test dungeon and on the game's own (the scene built by the game, walked into
// the renderer's terms every frame); the start of the game up to its first drawn frame; and
// the memory a dungeon run takes. The GL benchmarks need a context (SDL's off-screen driver
// gives one without a display) and skip themselves without it.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "FreshRun.h"
#include "frontend/DemoScene.h"
#include "frontend/Graphics.h"
#include "frontend/RenderBatches.h"
#include "frontend/SceneCapture.h"
#include "frontend/Window.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

void useOffscreenDriver() {
    if (!SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Peak resident memory of the process so far, in megabytes.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Context {
    Window window;
    Graphics graphics;
    bool ready = false;

    Context() {
        useOffscreenDriver();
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

// One frame drawn and waited for before a timed loop: the textures uploaded and the shaders
// compiled by the driver are then not counted in the first iterations.
void warmUp(Context& c, const RenderScene& scene, const UiDrawList& ui) {
    c.graphics.render(scene, ui, {1280, 720});
    glFinish();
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
    warmUp(c, dungeon(), ui);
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
    warmUp(c, dungeon(), ui);
    for (auto _ : state) {
        c.graphics.render(dungeon(), ui, {1280, 720});
        glFinish();
    }
    c.graphics.setSamples(Graphics::kSamples);
    state.counters["draw_calls"] = c.graphics.drawCalls();
}
// Without and with multisampling.
BENCHMARK(BM_DungeonFrameComplete)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The game's own dungeon (Bisaccia, the maze of seed 11), past its introduction, with the
// player two cells in and turned down a corridor to a letter pad, as in the screenshots.
constexpr const char* kDungeonWalk = R"(pref Lingua IT
load Home
press "Canvas/Panel/Button"
wait 2
press "Canvas Intro/Panel/Button"
frames 1
press "Canvas/Introduzione/Button"
frames 2
axis Vertical 1
wait 2.6
axis Vertical 0
wait 0.3
axis HorizontalLook 1
wait 1.06
axis HorizontalLook 0
frames 75
)";

struct GameRun {
    ScratchDataDir data;
    std::optional<Engine> engine;
    bool ready = false;

    explicit GameRun(const char* script, std::uint32_t seed) {
        setDataDir(data.path());
        setAssetsDir(CASTELLI_SOURCE_ASSETS);
        freshRun(seed);
        EngineConfig config;
        config.screenSize = {1280, 720};
        engine.emplace(config);
        std::ostringstream quiet;
        ScriptRunOptions options;
        options.out = options.err = &quiet;
        ready = runScriptText(script, "bench", *engine, options) == kScriptPassed;
    }
};

// The game's present state walked into the renderer's terms and drawn at 1280 x 720.
void drawGame(Context& c, Engine& engine, RenderScene& scene, UiDrawList& ui) {
    captureScene(engine, c.graphics.font(), scene);
    captureUi(engine, ui);
    c.graphics.render(scene, ui, {1280, 720});
}

// One frame of the game's dungeon: the object tree walked into the renderer's terms, then
// drawn. "CPU" is what the frame costs the program; the GPU finishes outside the timing.
void BM_GameDungeonFrameSubmit(benchmark::State& state) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    GameRun run(kDungeonWalk, 11);
    if (!run.ready) {
        state.SkipWithError("the dungeon script did not run");
        return;
    }
    RenderScene scene;
    UiDrawList ui;
    drawGame(c, *run.engine, scene, ui);
    glFinish();  // the warm-up
    for (auto _ : state) {
        drawGame(c, *run.engine, scene, ui);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = c.graphics.drawCalls();
    state.counters["meshes"] = double(scene.meshes.size());
    state.counters["instances"] = c.graphics.sceneStats().instances;
    state.counters["lights"] = double(scene.lights.size());
    state.counters["ui_items"] = double(ui.commands.size());
}
BENCHMARK(BM_GameDungeonFrameSubmit)->Unit(benchmark::kMillisecond);

// The first hall of Morra De Sanctis' rooms, past its introduction, as in the screenshots.
constexpr const char* kRoomsWalk = R"(pref Lingua IT
pref Castello "morra de sanctis"
pref "Livello 1 morra de sanctis" Complete
pref "tempo morra de sanctis" 100.5
load "morra de sanctis"
frames 1
press "Canvas/Canvas Intro2/Panel/Button"
wait 2
)";

// A whole frame of the game at 1280 x 720 without multisampling, as a window on a software
// renderer draws it: the object tree walked, drawn, and the GPU's work waited for.
void gameFrameComplete(benchmark::State& state, const char* script, std::uint32_t seed) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    GameRun run(script, seed);
    if (!run.ready) {
        state.SkipWithError("the script did not run");
        return;
    }
    c.graphics.setSoftwareRenderer(softwareRenderer(c.window.renderer()));
    c.graphics.setQuality(Quality(state.range(0)));
    RenderScene scene;
    UiDrawList ui;
    drawGame(c, *run.engine, scene, ui);
    glFinish();  // the warm-up
    for (auto _ : state) {
        drawGame(c, *run.engine, scene, ui);
        glFinish();
    }
    c.graphics.setSoftwareRenderer(false);
    c.graphics.setQuality(Quality::High);
    c.graphics.setSamples(Graphics::kSamples);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lights"] = c.graphics.sceneStats().lights;
    state.counters["instances"] = c.graphics.sceneStats().instances;
    state.counters["draw_calls"] = c.graphics.drawCalls();
    state.counters["glyphs"] = c.graphics.sceneStats().textGlyphs;
}
// Each quality, 0 low to 2 high; the whole process's CPU (llvmpipe draws on every core).
void atEachQuality(benchmark::internal::Benchmark* b) {
    b->ArgName("quality")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
    b->MeasureProcessCPUTime()->UseRealTime();
}
void BM_GameDungeonFrameComplete(benchmark::State& state) {
    gameFrameComplete(state, kDungeonWalk, 11);
}
BENCHMARK(BM_GameDungeonFrameComplete)->Apply(atEachQuality);
void BM_GameRoomsFrameComplete(benchmark::State& state) {
    gameFrameComplete(state, kRoomsWalk, 1);
}
BENCHMARK(BM_GameRoomsFrameComplete)->Apply(atEachQuality);

// The walk of the object tree alone.
void BM_GameDungeonCapture(benchmark::State& state) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    GameRun run(kDungeonWalk, 11);
    RenderScene scene;
    UiDrawList ui;
    for (auto _ : state) {
        captureScene(*run.engine, c.graphics.font(), scene);
        captureUi(*run.engine, ui);
        benchmark::DoNotOptimize(scene.meshes.data());
    }
    state.counters["objects"] = double(run.engine->objectCount());
}
BENCHMARK(BM_GameDungeonCapture)->Unit(benchmark::kMicrosecond);

// The program's own work for one frame of the game's dungeon, without the GL driver: the
// object tree walked, the meshes culled and grouped, the lights chosen and the UI's texts laid
// out. On a software renderer the driver's vertex stage runs inside the draw calls on this
// thread too, so BM_GameDungeonFrameSubmit's CPU time is mostly Mesa's; this is ours.
void BM_GameDungeonFramePrepare(benchmark::State& state) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    GameRun run(kDungeonWalk, 11);
    RenderScene scene;
    UiDrawList ui;
    BatchList batches;
    std::vector<ChosenLight> lights;
    for (auto _ : state) {
        captureScene(*run.engine, c.graphics.font(), scene);
        captureUi(*run.engine, ui);
        const Frustum frustum = Frustum::fromMatrix(projectionMatrix(scene.camera, 16.0f / 9.0f) *
                                                    viewMatrix(scene.camera));
        buildBatches(scene, frustum, batches);
        selectLights(scene, frustum, Renderer::kMaxLights, lights);
        std::size_t glyphs = 0;
        for (const UiCommand& command : ui.commands)
            if (const UiText* t = std::get_if<UiText>(&command))
                glyphs += layoutText(c.graphics.font(), t->text, t->style, t->rect.x, t->rect.y,
                                     t->rect.width, t->rect.height)
                              .quads.size();
        benchmark::DoNotOptimize(glyphs);
    }
    state.counters["batches"] = double(batches.batches.size());
    state.counters["instances"] = double(batches.instances.size());
}
BENCHMARK(BM_GameDungeonFramePrepare)->Unit(benchmark::kMicrosecond);

// From nothing to the first drawn frame of the game: the window and its context, the fonts
// and pictures baked, the engine made, the first scene loaded, one frame run and drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
    useOffscreenDriver();
    ScratchDataDir data;
    setDataDir(data.path());
    setAssetsDir(CASTELLI_SOURCE_ASSETS);
    using Clock = std::chrono::steady_clock;
    double phases[4] = {};  // window, drawing set-up, engine and first scene, first frame
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Window window;
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        Graphics graphics;
        if (!window.open(options)) {
            state.SkipWithError("no OpenGL 3.3 context");
            return;
        }
        const auto t1 = Clock::now();
        if (!graphics.init()) {
            state.SkipWithError("no OpenGL 3.3 context");
            return;
        }
        graphics.setSamples(0);
        const auto t2 = Clock::now();
        {
            Engine engine;
            engine.setScreenSize(window.size());
            engine.loadSceneNow(engine.scenes().at(0)->name);
            engine.runFrame(Engine::kHeadlessFrame);
            const auto t3 = Clock::now();
            RenderScene scene;
            UiDrawList ui;
            captureScene(engine, graphics.font(), scene);
            captureUi(engine, ui);
            graphics.render(scene, ui, window.drawableSize());
            graphics.present(window.drawableSize());
            window.swap();
            glFinish();
            const auto t4 = Clock::now();
            const auto ms = [](Clock::time_point a, Clock::time_point b) {
                return std::chrono::duration<double, std::milli>(b - a).count();
            };
            phases[0] += ms(t0, t1);
            phases[1] += ms(t1, t2);
            phases[2] += ms(t2, t3);
            phases[3] += ms(t3, t4);
        }
        state.PauseTiming();
        graphics.shutdown();
        window.close();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = phases[0] / n;
    state.counters["setup_ms"] = phases[1] / n;
    state.counters["scene_ms"] = phases[2] / n;
    state.counters["frame_ms"] = phases[3] / n;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole level 1 played with the renderer drawing every frame (at 1280 x 720, as a window
// would): every letter won, the enigma board open. The counter is the process's peak memory.
void BM_DungeonRunPeakMemory(benchmark::State& state) {
    Context& c = context();
    if (!c.ready) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    c.graphics.setSamples(0);
    std::string script = R"(pref Lingua IT
load Home
press "Canvas/Panel/Button"
wait 2
press "Canvas Intro/Panel/Button"
frames 1
press "Canvas/Introduzione/Button"
frames 2
)";
    for (const char* letter : {"S", "O", "T", "S", "A"})
        script += std::string("call FPSController HoverPad call \"") + letter +
                  "(Clone)\"\nframes 1\nanswer right\nwait 3.1\n";
    for (auto _ : state) {
        ScratchDataDir data;
        setDataDir(data.path());
        setAssetsDir(CASTELLI_SOURCE_ASSETS);
        freshRun(1);
        EngineConfig config;
        config.screenSize = {1280, 720};
        Engine engine(config);
        RenderScene scene;
        UiDrawList ui;
        int frames = 0;
        std::ostringstream quiet;
        const int code = runScriptText(script, "bench", engine,
                                       {.out = &quiet, .err = &quiet, .afterFrame = [&](Engine& e) {
                                            captureScene(e, c.graphics.font(), scene);
                                            captureUi(e, ui);
                                            c.graphics.render(scene, ui, {1280, 720});
                                            ++frames;
                                        }});
        glFinish();
        if (code != kScriptPassed) state.SkipWithError("the level did not play through");
        state.counters["frames"] = frames;
    }
    c.graphics.setSamples(Graphics::kSamples);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DungeonRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace castelli
