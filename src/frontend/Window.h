// The game's window and its OpenGL 3.3 core context (SDL2 + libepoxy); on the web, the page's
// canvas and its WebGL2 context.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace castelli {

/// How to open the window.
struct WindowOptions {
    std::string title = "Cinque Castelli";
    int width = 1280;  ///< window size in screen points
    int height = 720;
    bool fullscreen = false;  ///< desktop-sized borderless full screen
    bool hidden = false;      ///< never shown (screenshots and benchmarks)
    bool vsync = true;
};

/// Parses "WxH" (e.g. "1280x720"); nothing when malformed or outside 16..16384.
std::optional<glm::ivec2> parseWindowSize(std::string_view text);

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its GL context current; false (with a log line) when
    /// there is no display or no GL 3.3 core. Logs GL_RENDERER under --verbose.
    bool open(const WindowOptions& options);
    /// Closes the window and its context.
    void close();
    bool isOpen() const { return window_ != nullptr; }

    /// On the web, follows the box the page gives the game (its size in CSS pixels); does
    /// nothing elsewhere.
    void fitToPage();
    /// Shows the frame.
    void swap();
    /// Size in screen points (what pointer events use).
    glm::ivec2 size() const;
    /// Size in pixels of the drawable (larger than `size` on high-density screens).
    glm::ivec2 drawableSize() const;
    /// Whether the driver accepted vsync.
    bool vsyncOn() const { return vsync_; }
    /// The GL renderer's name ("llvmpipe (LLVM 15 ...)" under a virtual display).
    const std::string& renderer() const { return renderer_; }
    SDL_Window* handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool ownsVideo_ = false;
    std::string renderer_;
};

}  // namespace castelli
