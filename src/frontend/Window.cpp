/*
 * Owns the SDL window and its OpenGL context, from setting the attributes to tearing everything
 * down, for the desktop and for a web page's canvas. `open` starts with `close`, and a failure to
 * create the window or context ends with it too, so no half-open state is left. Without a window,
 * `swap` does nothing and the size queries give 0 x 0. `parseWindowSize` stands apart and only
 * checks text.
 */
#include "frontend/Window.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <cstdlib>

#include "frontend/Gl.h"
#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace castelli {
namespace {

#ifdef __EMSCRIPTEN__
// The box the page gives the game (the screen less the phone's notches and rounded corners),
// in CSS pixels; the page keeps it in Module.gameBox.
glm::ivec2 pageBox() {
    // Falls back to the browser window's inner size while the page has set no `gameBox`. Each
    // script call returns a single integer, hence two.
    return {EM_ASM_INT({ return Module.gameBox ? Module.gameBox.width : window.innerWidth; }),
            EM_ASM_INT({ return Module.gameBox ? Module.gameBox.height : window.innerHeight; })};
}

// WebGL names itself "WebKit WebGL"; the driver underneath is behind an extension.
std::string webglRenderer() {
    // The script allocates the text on the C heap and returns its address, so this function must
    // free it. The size counts UTF-8 bytes plus the closing zero.
    char* name = reinterpret_cast<char*>(EM_ASM_INT({
        var gl = GLctx;
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        var text = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'WebGL');
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    }));
    std::string text = name ? name : "WebGL";
    std::free(name);
    return text;
}
#endif

}  // namespace

// Accepts just two whole numbers around an x or X: "1280x720" gives 1280 and 720. The split is at
// the first x, so "1280x720x2" fails on "720x2".
std::optional<glm::ivec2> parseWindowSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    int w = 0, h = 0;
    const auto parse = [](std::string_view s, int& out) {
        // `from_chars` stops quietly at the first character it cannot use, so the end is compared
        // too; otherwise "720p" would pass as 720.
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && error == std::errc() && end == s.data() + s.size();
    };
    if (!parse(text.substr(0, x), w) || !parse(text.substr(x + 1), h)) return std::nullopt;
    // Also turns away negative numbers, which `from_chars` accepts.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return std::nullopt;
    return glm::ivec2(w, h);
}

Window::~Window() {
    close();
}

bool Window::open(const WindowOptions& options) {
    close();
    const gl::DriverAllocations driver;
    // Fingers must reach the game as touches only, and the mouse as a pointer only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The video subsystem may already be running for someone else; `ownsVideo_` makes `close` quit
    // it only if it was started here.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logWarning("WINDOW", std::string("no display: ") + SDL_GetError());
            return false;
        }
        ownsVideo_ = true;
    }
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // The attributes must be set before the window is created. Version 3.3 core is what shaders
    // marked `#version 330 core` need.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen, with their own depth

#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (fitToPage) and goes full screen itself, on the first touch.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    // The page's box decides the size here; the width and height in `options` are not used.
    const glm::ivec2 box = pageBox();
    const int width = box.x, height = box.y;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const int width = options.width, height = options.height;
#endif
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(width, 16), std::max(height, 16), flags);
    if (!window_) {
        logWarning("WINDOW", std::string("cannot open the window: ") + SDL_GetError());
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logWarning("WINDOW", std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    gl::keepDriverLoaded();
    // True only if vsync was asked for and the driver took it: `SDL_GL_SetSwapInterval` returns 0
    // on success.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    renderer_ = name ? name : "unknown";
#ifdef __EMSCRIPTEN__
    renderer_ = webglRenderer();
#endif
    logDebug("WINDOW", std::string("GL_RENDERER ") + renderer_ + ", GL_VERSION " +
                           (version ? version : "?") + ", video driver " +
                           SDL_GetCurrentVideoDriver() + (vsync_ ? ", vsync" : ", no vsync"));
    return true;
}

// Goes in reverse order of creation, as the context depends on the window and both on the video
// subsystem. Clearing each member allows repeated calls and calls after a partly failed `open`.
void Window::close() {
    const gl::DriverAllocations driver;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::fitToPage() {
#ifdef __EMSCRIPTEN__
    const glm::ivec2 box = pageBox();
    // Ignores a box under 16 pixels on a side and skips an unchanged size, so calling it
    // repeatedly causes no needless resizing.
    if (window_ && box.x >= 16 && box.y >= 16 && box != size())
        SDL_SetWindowSize(window_, box.x, box.y);
#endif
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Counts pixels, whereas `size` counts window units: at a display scale of 2, an 800 x 600 window
// has 1600 x 1200 of them.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace castelli
