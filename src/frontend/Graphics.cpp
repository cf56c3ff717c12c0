#include "frontend/Graphics.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>

#include <glm/common.hpp>

#include "frontend/Gl.h"
#include "frontend/Painters.h"
#include "platform/Log.h"

namespace castelli {

namespace {

// The materials' textures, painted behind the frames in the queue for the processor (the
// painters it starts inherit the lower priority).
std::vector<MipChain> paintTexturesBehindFrames() {
#ifndef CASTELLI_ONE_THREAD
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
    return makeMaterialTextures();
}

}  // namespace

Graphics::~Graphics() = default;

bool Graphics::init(const FontFiles& fonts) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::to_string(int(std::chrono::duration<double, std::milli>(b - a).count()));
    };
    // The glyphs and the pictures are painted on threads of their own while this one waits;
    // the materials' textures wait for paintTextures or the first frame that draws a mesh.
    const auto t0 = Clock::now();
    auto glyphs = std::async(kPainting, [&] { font_.load(fonts); });
    pictures_.build(fonts);
    glyphs.get();
    const auto t1 = Clock::now();
    const bool drawing = renderer_.init(font_) && ui_.init(font_, pictures_);
    logDebug("RENDER", "set up in " + ms(t0, Clock::now()) + " ms: painting " + ms(t0, t1) +
                           ", GL " + ms(t1, Clock::now()));
    if (!drawing) {
        logWarning("RENDER", "cannot set up drawing");
        shutdown();
        return false;
    }
    ready_ = true;
    setQuality(quality_);
    return true;
}

void Graphics::paintTextures() {
    if (!ready_ || texturesStarted_) return;
    texturesStarted_ = true;
    renderer_.setTextures(std::async(kPainting, paintTexturesBehindFrames).share());
}

void Graphics::shutdown() {
    renderer_.shutdown();
    ui_.shutdown();
    target_.release();
    view_.release();
    ready_ = false;
}

bool softwareRenderer(std::string_view name) {
    return name.find("llvmpipe") != std::string_view::npos ||
           name.find("softpipe") != std::string_view::npos ||
           name.find("Software") != std::string_view::npos ||
           name.find("SwiftShader") != std::string_view::npos;  // the web page's in chromium
}

void Graphics::setSoftwareRenderer(bool software) {
    software_ = software;
    if (software) samples_ = 0;
    setQuality(quality_);
}

void Graphics::setQuality(Quality quality) {
    quality_ = quality;
    QualitySettings settings = qualitySettings(quality);
    if (software_) settings.anisotropy = 1.0f;
    renderer_.setQuality(settings);
}

void Graphics::render(const RenderScene& scene, const UiDrawList& ui, glm::ivec2 size) {
    drawCalls_ = 0;
    if (!ready_) return;
    const float scale = std::clamp(qualitySettings(quality_).scale, 0.25f, 1.0f);
    const glm::ivec2 view = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), 1);
    const bool scaled = view != size;
    // A scaled view carries the multisampling; the UI's frame then has none, so the view can
    // be stretched onto it.
    const int samples = samples_ > 1 ? samples_ : 0;
    if (!target_.resize(size.x, size.y, scaled ? 0 : samples)) return;
    if (!scaled)
        view_.release();
    else if (!view_.resize(view.x, view.y, samples))
        return;
    gl::resetDrawCalls();
    FrameTarget& sceneTarget = scaled ? view_ : target_;
    sceneTarget.bind();
    const glm::vec3 clear = renderer_.clearColour(scene.environment);
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
#ifdef __EMSCRIPTEN__
    glClearDepthf(1.0f);
#else
    glClearDepth(1.0);
#endif
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_.drawScene(scene, view.x, view.y);
    if (scaled) {
        view_.resolve();
        view_.blitTo(target_);
        target_.bind();
    }
    ui_.draw(ui, fitCanvas(float(size.x), float(size.y)));
    target_.resolve();
    drawCalls_ = gl::drawCalls();
}

void Graphics::present(glm::ivec2 windowPixels) {
    if (!ready_) return;
    target_.present(windowPixels.x, windowPixels.y);
}

}  // namespace castelli
