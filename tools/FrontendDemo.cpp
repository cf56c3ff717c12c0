// Draws the renderer's test scenes into PNG files, for a developer to look at:
//   castelli_demo --out DIR [--size 1920x1080] [--time 1.5]
// Runs on any display, and headless under xvfb-run or with SDL_VIDEODRIVER=offscreen.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "frontend/DemoScene.h"
#include "frontend/FrameLoop.h"
#include "frontend/Graphics.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/Log.h"
#include "platform/Transform.h"

using namespace castelli;

namespace {

// The camera near the pad at the end of the corridor, looking at the letter and a candle.
RenderScene closeUp(RenderScene scene) {
    // The scene came in by value, so moving its camera leaves the caller's scene as it was.
    scene.camera.position = {1.2f, 1.5f, 15.2f};
    scene.camera.rotation = quatFromEuler({6.0f, -12.0f, 0.0f});
    return scene;
}

// Every picture of the registry on a grey sheet, to look at them closely.
ImageRGBA pictureSheet(const PictureAtlas& pictures) {
    // A copy, so the atlas the renderer holds is not changed by the blending.
    ImageRGBA atlas = pictures.image();
    for (std::size_t i = 0; i < atlas.pixels.size(); i += 4) {
        // Premultiplied over mid grey.
        const float a = float(atlas.pixels[i + 3]) / 255.0f;
        // The colour already contains its alpha, so only the grey is scaled: a clear pixel becomes
        // 96, an opaque one keeps its colour, and 100 at alpha 128 gives 100 + 47.8, cut to 147.
        // No premultiplied colour exceeds its alpha, so the sum stays within 255.
        for (int c = 0; c < 3; ++c)
            atlas.pixels[i + std::size_t(c)] =
                std::uint8_t(float(atlas.pixels[i + std::size_t(c)]) + 96.0f * (1.0f - a));
        atlas.pixels[i + 3] = 255;
    }
    return atlas;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Draws the renderer's test scenes into PNG files");
    std::string out = "demo-screens";
    std::string size = "1920x1080";
    float time = 1.0f;
    bool verbose = false;
    // Negative means no walk: the window stays hidden and pictures are written instead. Zero must
    // stay distinct, as it runs until closed.
    int windowFrames = -1;
    app.add_option("--out", out, "folder for the pictures");
    app.add_option("--size", size, "picture size WxH");
    app.add_option("--time", time, "seconds of flame flicker");
    app.add_flag("--verbose", verbose, "diagnostic lines");
    app.add_option("--window", windowFrames,
                   "walk the corridor in a window for this many frames (0: until closed)");
    // Returns from main by itself after --help or a bad option, so the values below are read only
    // after a good parse.
    CLI11_PARSE(app, argc, argv);
    setLogVerbose(verbose);

    const auto pixels = parseWindowSize(size);
    if (!pixels) {
        std::fprintf(stderr, "bad --size %s (use WxH)\n", size.c_str());
        // A bad size gives exit code 2; failures in the window, the graphics or writing give 1.
        return 2;
    }
    Window window;
    WindowOptions options;
    options.width = pixels->x;
    options.height = pixels->y;
    options.hidden = windowFrames < 0;
    // Comes before the graphics set-up, which needs the window's OpenGL context, even when the
    // window is hidden.
    if (!window.open(options)) return 1;
    std::printf("GL_RENDERER %s\n", window.renderer().c_str());

    Graphics graphics;
    const auto t0 = std::chrono::steady_clock::now();
    if (!graphics.init()) return 1;
    const auto t1 = std::chrono::steady_clock::now();
    // Covers graphics.init alone; opening the window is not counted.
    std::printf("set-up %.0f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());

    if (windowFrames >= 0) {
        // Walks slowly down the corridor, the flames flickering; Escape or closing ends it.
        float t = 0.0f;
        FrameLoop loop(window, graphics);
        // The first function advances t and ends the loop by returning false; the second draws
        // with the same t, captured by reference.
        const int frames = loop.run(
            [&](float seconds, const std::vector<DeviceInput>& input) {
                t += seconds;
                for (const DeviceInput& i : input)
                    if (const auto* key = std::get_if<KeyInput>(&i); key && key->name == "Escape")
                        return false;
                return true;
            },
            [&](Graphics& g, glm::ivec2 drawable) {
                RenderScene scene = makeCorridorScene(t);
                // The scene is built anew for each frame, so the offset does not pile up. The
                // camera moves one unit a second and jumps back every 16: at t = 17.5 it is 1.5
                // along.
                scene.camera.position.z += std::fmod(t, 16.0f);
                g.render(scene, makeDemoUi(DemoScreen::Hud, t), drawable);
            },
            windowFrames);
        std::printf("%d frames in the window\n", frames);
        graphics.shutdown();
        return 0;
    }

    // Also makes missing parent folders and accepts one that already exists. Walking in a window
    // never gets here, so it leaves no folder behind.
    std::filesystem::create_directories(out);
    struct Shot {
        const char* name;
        RenderScene scene;
        DemoScreen screen;
    };
    // All scenes use the one time from the command line rather than a clock, so the flames do not
    // depend on how long the drawing takes.
    const Shot shots[] = {
        {"corridor-hud", makeCorridorScene(time), DemoScreen::Hud},
        {"corridor-question", makeCorridorScene(time), DemoScreen::Question},
        {"corridor-enigma", makeCorridorScene(time), DemoScreen::Enigma},
        {"menu", makeCorridorScene(time), DemoScreen::Menu},
        {"loading", makeCorridorScene(time), DemoScreen::Loading},
        {"dungeon", makeDungeonScene(14, 14, 3), DemoScreen::Hud},
        {"dungeon-overview", makeDungeonScene(14, 14, 3, true), DemoScreen::Hud},
        {"closeup", closeUp(makeCorridorScene(time)), DemoScreen::None},
    };
    for (const Shot& shot : shots) {
        const UiDrawList ui = makeDemoUi(shot.screen, time);
        // Draws at the size asked for, not at the window's drawable size.
        graphics.render(shot.scene, ui, *pixels);
        const std::string path = out + "/" + shot.name + ".png";
        // Reads back what was just rendered, so it must come before the next shot. The first
        // failed write ends the program and leaves the earlier pictures in place.
        if (!writePng(path, graphics.read())) return 1;
        const RenderStats& s = graphics.sceneStats();
        std::printf("%s: %d draw calls, %d instances (%d culled), %d lights, %d glyphs\n",
                    path.c_str(), graphics.drawCalls(), s.instances, s.culled, s.lights,
                    s.textGlyphs);
    }
    // Has to precede shutdown, since the atlas belongs to graphics.
    if (!writePng(out + "/pictures.png", pictureSheet(graphics.pictures()))) return 1;
    graphics.shutdown();
    return 0;
}
