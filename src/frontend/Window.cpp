/*
 * Opens an SDL window with an OpenGL 3.3 core context, presents its frames and reports its size in
 * points and in pixels. open first closes whatever was open, then brings up video, window and
 * context in that order; close takes them down in reverse and also cleans up when window or
 * context creation fails. GL calls are possible only between a successful open and close, while
 * swap and the size queries tolerate a closed window.
 */
#include "frontend/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <charconv>

#include "frontend/Gl.h"
#include "platform/Log.h"

namespace castelli {

// Each side must be a whole number with nothing around it: "1280x720" passes, while "1280x720x2"
// fails because "720x2" is not fully consumed, and " 1280x720" because from_chars skips no spaces.
std::optional<glm::ivec2> parseWindowSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    int w = 0, h = 0;
    const auto parse = [](std::string_view s, int& out) {
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && error == std::errc() && end == s.data() + s.size();
    };
    if (!parse(text.substr(0, x), w) || !parse(text.substr(x + 1), h)) return std::nullopt;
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
    // Video already started elsewhere is left alone; ownsVideo_ makes close quit only what was
    // started here.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logWarning("WINDOW", std::string("no display: ") + SDL_GetError());
            return false;
        }
        ownsVideo_ = true;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen, with their own depth

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 16), std::max(options.height, 16), flags);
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
    // True only when vsync was both asked for and accepted by the driver.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, which must not reach a std::string.
    renderer_ = name ? name : "unknown";
    logDebug("WINDOW", std::string("GL_RENDERER ") + renderer_ + ", GL_VERSION " +
                           (version ? version : "?") + ", video driver " +
                           SDL_GetCurrentVideoDriver() + (vsync_ ? ", vsync" : ", no vsync"));
    return true;
}

// The context goes before its window, and the video subsystem last. Each member is cleared
// afterwards, so a second call, such as the destructor's, does nothing more.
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

glm::ivec2 Window::size() const {
    // Stays 0 x 0 when no window is open.
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace castelli
