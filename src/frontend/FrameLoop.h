// The windowed frame loop: events in, one update, one frame drawn and shown, paced.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "frontend/FramePacer.h"
#include "frontend/Graphics.h"
#include "frontend/InputPump.h"
#include "frontend/Window.h"

namespace castelli {

class FrameLoop {
  public:
    /// Longest frame step handed to the update, seconds: after a stall (a dragged window,
    /// a breakpoint) the game steps on instead of leaping.
    static constexpr float kMaxStep = 0.1f;

    /// Called once a frame with the frame's length and its device input; false ends the loop.
    using Update = std::function<bool(float seconds, const std::vector<DeviceInput>& input)>;
    /// Called once a frame to draw it through `graphics` at the drawable's size in pixels.
    using Draw = std::function<void(Graphics& graphics, glm::ivec2 drawable)>;

    FrameLoop(Window& window, Graphics& graphics);

    /// Runs until the window is closed, `update` says stop, or `maxFrames` frames (0: no
    /// limit) have run; returns the frames run. On the web the browser's animation frames run
    /// it from then on, and this does not return.
    int run(const Update& update, const Draw& draw, int maxFrames = 0);

  private:
    /// One frame: input, update, draw, swap; false when the loop should end. `sleep` is the
    /// pacer's wait before the next frame.
    bool frame(const Update& update, const Draw& draw, FramePacer::Clock::time_point& last,
               FramePacer::Clock::duration& sleep);

    Window& window_;
    Graphics& graphics_;
    InputPump pump_;
    std::vector<DeviceInput> input_;
    FramePacer pacer_;
};

}  // namespace castelli
