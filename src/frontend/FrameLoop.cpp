/*
 * Runs a frame as a fixed chain: measure the step, poll input, update, draw, present, swap, then
 * ask the pacer how long to wait. run() holds the start time of the previous frame and passes it
 * by reference to frame(), which moves it on. On the desktop a while loop calls frame() and does
 * the sleeping; under Emscripten the browser calls it through a callback and the wait is ignored.
 */
#include "frontend/FrameLoop.h"

#include <algorithm>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace castelli {

FrameLoop::FrameLoop(Window& window, Graphics& graphics)
    : window_(window), graphics_(graphics), pacer_(60.0, window.vsyncOn()) {}

bool FrameLoop::frame(const Update& update, const Draw& draw, FramePacer::Clock::time_point& last,
                      FramePacer::Clock::duration& sleep) {
    using Clock = FramePacer::Clock;
    const auto start = Clock::now();
    const float seconds =
        std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f, kMaxStep);
    // Moves to the real start even when the step was clamped: after 0.25 s the update gets 0.1 and
    // the other 0.15 s is dropped, not caught up later.
    last = start;

    window_.fitToPage();
    input_.clear();
    const bool open = pump_.poll(input_, glm::vec2(window_.size()));
    // The update stands first, so it still sees the input of the frame in which the window closes.
    if (!update(seconds, input_) || !open) return false;

    const glm::ivec2 drawable = window_.drawableSize();
    draw(graphics_, drawable);
    graphics_.present(drawable);
    const auto swapStart = Clock::now();
    window_.swap();
    const auto end = Clock::now();
    sleep =
        std::chrono::duration_cast<Clock::duration>(pacer_.afterSwap(end - swapStart, end - start));
    return true;
}

int FrameLoop::run(const Update& update, const Draw& draw, int maxFrames) {
    using Clock = FramePacer::Clock;
    auto last = Clock::now();
    int frames = 0;
#ifdef __EMSCRIPTEN__
    // The browser runs a frame at each of its animation frames, and the page lives on after
    // this returns to it: the loop's state outlives the call (the page never ends it).
    struct Browser {
        FrameLoop* loop;
        Update update;
        Draw draw;
        Clock::time_point last;
    };
    auto* browser = new Browser{this, update, draw, last};
    emscripten_set_main_loop_arg(
        [](void* state) {
            auto& b = *static_cast<Browser*>(state);
            Clock::duration sleep{};
            if (!b.loop->frame(b.update, b.draw, b.last, sleep)) emscripten_cancel_main_loop();
        },
        browser, 0, 1);
    (void)maxFrames;
#else
    while (window_.isOpen() && (maxFrames <= 0 || frames < maxFrames)) {
        Clock::duration sleep{};
        if (!frame(update, draw, last, sleep)) break;
        ++frames;
        if (sleep.count() > 0) std::this_thread::sleep_for(sleep);
    }
#endif
    return frames;
}

}  // namespace castelli
