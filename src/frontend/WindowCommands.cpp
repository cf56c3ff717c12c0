// `castelli play` and `castelli screenshot`: the engine driven by a window's frames, drawn by
// the renderer, heard through the audio device.
//
// Each frame of play: the window's events go to the engine's input, the engine runs one frame
// of the time that passed, the sounds it played go to the device, and the object tree is drawn
// (the 3D view filling the window, the UI on the letterboxed 1920 x 1080 canvas).
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/AudioDevice.h"
#include "frontend/AutoQuality.h"
#include "frontend/FrameLog.h"
#include "frontend/FrameLoop.h"
#include "frontend/GameInput.h"
#include "frontend/GameSounds.h"
#include "frontend/Graphics.h"
#include "frontend/SceneCapture.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "frontend/WindowCommands.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Quality.h"
#include "platform/script/ScriptRunner.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace castelli {
namespace {

#ifdef __EMSCRIPTEN__
// The page keeps the data directory in the browser's storage (IndexedDB): every change to its
// files is copied there at once (the page merges copies that overlap).
void copyDataToBrowserStorage() {
    EM_ASM({
        if (Module.saveData) Module.saveData();
    });
}
#endif

// A page cannot close its tab: the menu's "Esci" goes on the web.
void hideQuitOnTheWeb([[maybe_unused]] Engine& engine) {
#ifdef __EMSCRIPTEN__
    setActive(engine.find("Canvas/Panel/Quit"), false);
#endif
}

bool haveDisplay() {
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

// Draws the engine's present state into a frame of `size` pixels.
void drawEngine(Engine& engine, Graphics& graphics, glm::ivec2 size, RenderScene& scene,
                UiDrawList& ui) {
    captureScene(engine, graphics.font(), scene);
    captureUi(engine, ui);
    graphics.render(scene, ui, size);
}

// Plays `script` in the open window: every frame the script runs is drawn and shown at the
// pace of the display (60 a second), and the window's own input is read and left unused.
int playScript(const PlayOptions& options, Window& window, Graphics& graphics, FrameLog& log) {
    Engine& e = engine();
    InputPump pump;
    FramePacer pacer(60.0, window.vsyncOn());
    std::vector<DeviceInput> ignored;
    RenderScene scene;
    UiDrawList ui;
    auto frameStart = FramePacer::Clock::now();
    int shown = 0;
    graphics.setQuality(storedQuality().value_or(AutoQuality::kFirst));
    ScriptRunOptions run;
    run.afterFrame = [&](Engine& engine) {
        // The first frame shown, the materials' textures are painted for the next ones.
        if (shown++ == 1) graphics.paintTextures();
        ignored.clear();
        if (!pump.poll(ignored, glm::vec2(window.size()))) {
            // The window was closed (or the process told to stop): the script ends with it.
            logWarning("WINDOW", "the window was closed: the script stops here");
            log.frameDone();
            std::exit(kScriptFailed);
        }
        const glm::ivec2 drawable = window.drawableSize();
        drawEngine(engine, graphics, drawable, scene, ui);
        graphics.present(drawable);
        const auto swapStart = FramePacer::Clock::now();
        window.swap();
        const auto end = FramePacer::Clock::now();
        const auto sleep = pacer.afterSwap(end - swapStart, end - frameStart);
        if (sleep.count() > 0.0) std::this_thread::sleep_for(sleep);
        frameStart = FramePacer::Clock::now();
        log.frameDone();
    };
    return runScriptFile(options.script, e, run);
}

}  // namespace

// Everything a game in a window holds while it runs. On the heap: on the web the browser's
// frames go on using it after runWindowed has given the browser its thread back.
struct PlaySession {
    Window window;
    Graphics graphics;
    AudioDevice audio;
    InputFeeder feeder;
    GameSounds sounds;
    RenderScene scene;
    UiDrawList ui;
    AutoQuality automatic;
    int shown = 0;
    std::optional<FrameLoop> loop;  ///< made once the window is open
    std::optional<FrameLog> log;    ///< each frame's length, when asked for
};

int runWindowed(const PlayOptions& options) {
    Engine* e = &engine();
    auto owned = std::make_unique<PlaySession>();
    PlaySession* s = owned.get();
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    if (!s->window.open(wo)) {
        std::cerr << "castelli: cannot open the game window (no display, or no OpenGL 3.3).\n"
                     "  Without a screen, run it under a virtual display:\n"
                     "  xvfb-run -s '-screen 0 1280x720x24' castelli play\n";
        return 1;
    }
    if (!s->graphics.init()) {
        std::cerr << "castelli: cannot set up drawing (OpenGL 3.3 core is needed)\n";
        return 1;
    }
    s->graphics.setSoftwareRenderer(softwareRenderer(s->window.renderer()));
    s->audio.open();
#ifdef __EMSCRIPTEN__
    setFilesChangedHook(copyDataToBrowserStorage);
    owned.release();  // the page lives on it until it is closed
#endif

    e->setScreenSize(s->window.size());
    s->log.emplace(options.frameLog);
    if (!options.script.empty()) {
        const int code = playScript(options, s->window, s->graphics, *s->log);
        s->audio.close();
        s->graphics.shutdown();
        s->window.close();
        return code;
    }
    const SceneEntry* first = e->scenes().at(0);
    if (!first || !e->loadSceneNow(first->name)) {
        std::cerr << "castelli: the game has no first scene to load\n";
        return 1;
    }

    s->loop.emplace(s->window, s->graphics);
    const auto started = std::chrono::steady_clock::now();
    const int frames = s->loop->run(
        [s, e](float seconds, const std::vector<DeviceInput>& input) {
            s->log->frameDone();  // one line per frame: the time since the last one began
            e->setScreenSize(s->window.size());
            s->feeder.feed(input, e->input());
            e->runFrame(seconds);
            hideQuitOnTheWeb(*e);
            s->sounds.play(*e, s->audio);
            return !e->quitRequested();
        },
        [s, e](Graphics& g, glm::ivec2 drawable) {
            // The first frame shown, the materials' textures are painted for the next ones.
            if (s->shown++ == 1) g.paintTextures();
            g.setQuality(
                storedQuality().value_or(s->automatic.chosen().value_or(AutoQuality::kFirst)));
            if (!s->automatic.measuring() || storedQuality()) {
                drawEngine(*e, g, drawable, s->scene, s->ui);
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            drawEngine(*e, g, drawable, s->scene, s->ui);
            if (s->scene.meshes.empty()) return;
            glFinish();
            s->automatic.addFrame(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                g.quality());
            if (const auto chosen = s->automatic.chosen())
                logDebug("WINDOW",
                         std::string("quality \"auto\" is ") + std::string(qualityName(*chosen)));
        },
        options.frames);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    logDebug("WINDOW", std::to_string(frames) + " frames in " + std::to_string(seconds) + " s");
    s->audio.close();
    s->graphics.shutdown();
    s->window.close();
    return 0;
}

int runScreenshot(const ScreenshotOptions& options) {
    Engine& e = engine();
    // SDL's off-screen driver gives a GL context with no display at all; a virtual display
    // (xvfb-run) works as well.
    if (!haveDisplay() && !SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window;
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;
    wo.vsync = false;
    if (!window.open(wo)) {
        std::cerr
            << "castelli screenshot: no OpenGL 3.3 context; on a machine with no display run\n"
               "  xvfb-run -s '-screen 0 1920x1080x24' castelli screenshot SCRIPT OUT.png\n";
        return kScriptError;
    }
    Graphics graphics;
    if (!graphics.init()) {
        std::cerr << "castelli screenshot: cannot set up drawing\n";
        return kScriptError;
    }
    // The run sees a screen of the picture's size, so fingers and the letterbox are the ones a
    // window of that size would have. Only the last frame is drawn: the picture is the same,
    // and a long script does not pay for hundreds of frames nobody sees.
    e.setScreenSize({options.width, options.height});
    const int code = runScriptFile(options.script, e);
    if (code == kScriptError && e.frameCount() == 0 && e.activeSceneName().empty()) {
        // The script could not be read or checked and nothing ran: there is no frame to show.
        graphics.shutdown();
        window.close();
        return code;
    }
    RenderScene scene;
    UiDrawList ui;
    graphics.setQuality(storedQuality().value_or(Quality::High));
    drawEngine(e, graphics, {options.width, options.height}, scene, ui);
    const bool written = writePng(options.output, graphics.read());
    for (const TextOverflow& o : overflowingTexts(ui, graphics.font()))
        logWarning("SCREENSHOT", "text \"" + o.text.substr(0, 48) + "\" takes " +
                                     std::to_string(int(o.size.x)) + " x " +
                                     std::to_string(int(o.size.y)) + " in a box of " +
                                     std::to_string(int(o.rect.width)) + " x " +
                                     std::to_string(int(o.rect.height)));
    logDebug("SCREENSHOT", options.output.string() + ": " + std::to_string(graphics.drawCalls()) +
                               " draw calls, " + std::to_string(scene.meshes.size()) + " meshes, " +
                               std::to_string(scene.lights.size()) + " lights");
    graphics.shutdown();
    window.close();
    if (!written) {
        std::cerr << "castelli screenshot: cannot write " << options.output.string() << "\n";
        return kScriptError;
    }
    return code;
}

}  // namespace castelli
