#include "frontend/Graphics.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "frontend/Gl.h"
#include "platform/Log.h"

namespace castelli {

Graphics::~Graphics() = default;

bool Graphics::init(const FontFiles& fonts) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::to_string(int(std::chrono::duration<double, std::milli>(b - a).count()));
    };
    // The glyphs and the pictures are painted on threads of their own while this one waits;
    // the materials' textures go on painting until the first frame that draws a mesh, so a
    // start on the menu shows it without waiting for them.
    const auto t0 = Clock::now();
    auto textures = std::async(std::launch::async, [] {
                        // Behind the first frames in the queue for the processor (the painters it
                        // starts inherit the lower priority).
                        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
                        return makeMaterialTextures();
                    }).share();
    auto glyphs = std::async(std::launch::async, [&] { font_.load(fonts); });
    pictures_.build(fonts);
    glyphs.get();
    const auto t1 = Clock::now();
    const bool drawing = renderer_.init(font_, textures) && ui_.init(font_, pictures_);
    logDebug("RENDER", "set up in " + ms(t0, Clock::now()) + " ms: painting " + ms(t0, t1) +
                           ", GL " + ms(t1, Clock::now()));
    if (!drawing) {
        logWarning("RENDER", "cannot set up drawing");
        shutdown();
        return false;
    }
    ready_ = true;
    return true;
}

void Graphics::shutdown() {
    renderer_.shutdown();
    ui_.shutdown();
    target_.release();
    ready_ = false;
}

void Graphics::render(const RenderScene& scene, const UiDrawList& ui, glm::ivec2 size) {
    drawCalls_ = 0;
    if (!ready_ || !target_.resize(size.x, size.y, samples_ > 1 ? samples_ : 0)) return;
    gl::resetDrawCalls();
    target_.bind();
    const glm::vec3 clear = renderer_.clearColour(scene.environment);
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_.drawScene(scene, size.x, size.y);
    ui_.draw(ui, fitCanvas(float(size.x), float(size.y)));
    target_.resolve();
    drawCalls_ = gl::drawCalls();
}

void Graphics::present(glm::ivec2 windowPixels) {
    if (!ready_) return;
    target_.present(windowPixels.x, windowPixels.y);
}

}  // namespace castelli
