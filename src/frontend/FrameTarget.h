// The off-screen picture a frame is drawn into: multisampled colour and depth, resolved
// into a plain buffer that is shown in the window and read back for screenshots.
//
// Drawing off-screen keeps screenshots independent of the window system: the picture has
// exactly the requested size and nothing of the desktop ever gets into it.
#pragma once

#include "frontend/Gl.h"
#include "frontend/Image.h"

namespace castelli {

class FrameTarget {
  public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Makes the buffers `width` x `height` with up to `samples` samples (fewer when the
    /// driver offers fewer, none at 0); keeps them when the size is unchanged.
    bool resize(int width, int height, int samples);
    /// Binds the buffer for drawing and sets the viewport to all of it.
    void bind();
    /// Resolves the samples into the plain buffer.
    void resolve();
    /// Copies the resolved picture over all of `other`'s drawing buffer (which has no
    /// multisampling), scaled with linear filtering.
    void blitTo(FrameTarget& other) const;
    /// Copies the resolved picture to the window's framebuffer (of the same size).
    void present(int windowWidth, int windowHeight);
    /// The resolved picture, top row first.
    ImageRGBA read() const;
    /// Frees the GL objects (needs the context to be current).
    void release();

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

  private:
    int width_ = 0, height_ = 0, samples_ = 0, requestedSamples_ = -1;
    int refusedSamples_ = 1 << 30;              ///< the fewest samples the driver refused
    int refusedWidth_ = 0, refusedHeight_ = 0;  ///< a size refused even with one sample
    GLuint drawFbo_ = 0, colourRb_ = 0, depthRb_ = 0;
    GLuint resolveFbo_ = 0, resolveColour_ = 0;
};

}  // namespace castelli
