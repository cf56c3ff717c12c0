// Everything that draws a frame, in one place: fonts, pictures, the 3D renderer, the UI
// renderer and the off-screen frame target. `castelli play`, `castelli screenshot`, the
// demo and the benchmark all draw through it.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "frontend/Font.h"
#include "frontend/FrameTarget.h"
#include "frontend/Pictures.h"
#include "frontend/Renderer.h"
#include "frontend/UiDrawList.h"
#include "frontend/UiRenderer.h"

namespace castelli {

/// Whether a GL_RENDERER name is one of Mesa's software renderers.
bool softwareRenderer(std::string_view glRenderer);

class Graphics {
  public:
    /// Multisampling of the frame target by default.
    static constexpr int kSamples = 4;

    Graphics() = default;
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// Bakes the fonts and pictures and sets up the GL side; needs a current GL context.
    /// Missing fonts only cost the texts; false when GL itself fails.
    bool init(const FontFiles& fonts = {});
    /// Starts painting the materials' textures on other threads, for the frames to come (a
    /// window calls it once its first frame is shown); once only.
    void paintTextures();
    /// Frees the GL side (while the context is current).
    void shutdown();
    /// Samples per pixel of the frames from now on (0 or 1: no multisampling). Software
    /// renderers draw much faster without it.
    void setSamples(int samples) { samples_ = samples; }
    int samples() const { return samples_; }
    /// Whether the frames are drawn by a software renderer: then without multisampling and
    /// without anisotropic filtering, which each cost it several times the frame.
    void setSoftwareRenderer(bool software);
    /// The quality of the frames from now on: the 3D view's scale, its relief and its lights
    /// per object (the UI is always drawn at the full size).
    void setQuality(Quality quality);
    Quality quality() const { return quality_; }

    /// Draws a frame of `size` pixels: the scene filling it (drawn at the quality's scale and
    /// stretched), the UI on the letterboxed reference canvas over it.
    void render(const RenderScene& scene, const UiDrawList& ui, glm::ivec2 size);
    /// Shows the last frame in the window's framebuffer of `windowPixels`.
    void present(glm::ivec2 windowPixels);
    /// The last frame, top row first.
    ImageRGBA read() const { return target_.read(); }

    /// Draw calls of the last frame (3D and UI).
    int drawCalls() const { return drawCalls_; }
    const RenderStats& sceneStats() const { return renderer_.stats(); }
    const FontAtlas& font() const { return font_; }
    const PictureAtlas& pictures() const { return pictures_; }

  private:
    FontAtlas font_;
    PictureAtlas pictures_;
    Renderer renderer_;
    UiRenderer ui_;
    FrameTarget target_;
    FrameTarget view_;  ///< the 3D view at a scale below 1, stretched over target_
    bool ready_ = false;
    int drawCalls_ = 0;
    int samples_ = kSamples;
    Quality quality_ = Quality::High;
    bool software_ = false;
    bool texturesStarted_ = false;
};

}  // namespace castelli
