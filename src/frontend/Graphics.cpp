#include "frontend/Graphics.h"

#include "frontend/Gl.h"
#include "platform/Log.h"

namespace castelli {

Graphics::~Graphics() = default;

bool Graphics::init(const FontFiles& fonts) {
    font_.load(fonts);
    pictures_.build(fonts);
    if (!renderer_.init(font_) || !ui_.init(font_, pictures_)) {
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
