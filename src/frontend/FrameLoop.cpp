/*
 * Runs the windowed loop: each pass polls input, updates, draws, presents, swaps and then sleeps
 * for as long as the pacer asks.
 */
#include "frontend/FrameLoop.h"

#include <algorithm>
#include <thread>

namespace castelli {

FrameLoop::FrameLoop(Window& window, Graphics& graphics)
    : window_(window), graphics_(graphics), pacer_(60.0, window.vsyncOn()) {}

int FrameLoop::run(const Update& update, const Draw& draw, int maxFrames) {
    using Clock = FramePacer::Clock;
    std::vector<DeviceInput> input;
    auto last = Clock::now();
    int frames = 0;
    while (window_.isOpen() && (maxFrames <= 0 || frames < maxFrames)) {
        const auto start = Clock::now();
        const float seconds =
            std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f, kMaxStep);
        last = start;

        input.clear();
        const bool open = pump_.poll(input, glm::vec2(window_.size()));
        // The update runs before the close flag is tested, so the last input still reaches it. The
        // pass that ends the loop is neither drawn nor counted.
        if (!update(seconds, input) || !open) break;

        const glm::ivec2 drawable = window_.drawableSize();
        draw(graphics_, drawable);
        graphics_.present(drawable);
        const auto swapStart = Clock::now();
        window_.swap();
        const auto end = Clock::now();
        ++frames;

        // The frame time leaves out the sleep: when pacing at 60 fps, 6 ms of work gives about
        // 10.7 ms of sleep.
        const auto sleep = pacer_.afterSwap(end - swapStart, end - start);
        if (sleep.count() > 0.0) std::this_thread::sleep_for(sleep);
    }
    return frames;
}

}  // namespace castelli
