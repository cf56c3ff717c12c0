/*
 * Keeps two GL framebuffers of one size: drawing goes into the first, with colour and depth, and
 * the second holds the resolved colour. The order for a frame is resize(), bind(), the draw calls,
 * resolve(), then present(), blitTo() or read(), which take their picture from the second and so
 * show the last resolve(). resize() remembers what the driver refused. The GL context must be
 * current throughout.
 */
#include "frontend/FrameTarget.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace castelli {

FrameTarget::~FrameTarget() {
    // GL objects die with their context; release() frees them while it is alive.
}

void FrameTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (colourRb_) glDeleteRenderbuffers(1, &colourRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (resolveColour_) glDeleteRenderbuffers(1, &resolveColour_);
    // Zeroed names make a second release() harmless, and a zero drawFbo_ makes the next resize()
    // build again. The remembered refusals stay.
    drawFbo_ = resolveFbo_ = colourRb_ = depthRb_ = resolveColour_ = 0;
    width_ = height_ = 0;
}

bool FrameTarget::resize(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compares the samples asked for, not those granted: if 8 were asked and 4 granted, asking for
    // 8 again still matches and nothing is rebuilt.
    if (width == width_ && height == height_ && samples == requestedSamples_ && drawFbo_)
        return true;
    // A size the driver refused even without multisampling is not asked for again.
    if (width == refusedWidth_ && height == refusedHeight_) return false;
    release();
    requestedSamples_ = samples;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, int(maxSamples));
    // Once refused, a multisampled buffer is not asked for again (nor logged every frame).
    if (samples_ >= refusedSamples_) samples_ = 0;

    // Two passes are enough: the second runs only with samples_ at 0, and a refusal at 0 returns.
    // Leaving the loop therefore means drawFbo_ is complete.
    for (int attempt = 0; attempt < 2; ++attempt) {
        glGenRenderbuffers(1, &colourRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colourRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                         height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourRb_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &drawFbo_);
        glDeleteRenderbuffers(1, &colourRb_);
        glDeleteRenderbuffers(1, &depthRb_);
        drawFbo_ = colourRb_ = depthRb_ = 0;
        if (samples_ == 0) {
            logWarning("RENDER", "frame buffer of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " refused");
            refusedWidth_ = width;
            refusedHeight_ = height;
            return false;
        }
        // Some drivers refuse multisampling at some sizes; fall back to one sample.
        logWarning("RENDER", "multisampled frame buffer refused; drawing without it");
        // After a refusal at 4, later requests that come to 4 or more go straight to 0, while 2 is
        // still tried.
        refusedSamples_ = samples_;
        samples_ = 0;
    }

    glGenRenderbuffers(1, &resolveColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
    // Same format and size as the drawing buffer, which OpenGL ES requires when a blit resolves
    // samples.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolveColour_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        logWarning("RENDER", "cannot make the frame buffer");
        release();
        return false;
    }
    // Stored only once both framebuffers are complete, so a failed build leaves the size at 0 x 0.
    width_ = width;
    height_ = height;
    return true;
}

void FrameTarget::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A blit from a multisampled buffer cannot scale, so both rectangles are equal. Depth is not
    // copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::blitTo(FrameTarget& other) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    // The copy lands in the drawing buffer of `other`, so `other` needs its own resolve() before
    // it can present or read it.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.drawFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ImageRGBA FrameTarget::read() const {
    ImageRGBA image(width_, height_);
    // Before a successful resize() there is nothing to read, and the 0 x 0 image goes back as it
    // is.
    if (!resolveFbo_) return image;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glReadPixels delivers the bottom row first, while the image keeps the top row first.
    flipRows(image);
    // The picture is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace castelli
