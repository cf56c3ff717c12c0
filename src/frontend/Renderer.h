// The 3D renderer: the primitive meshes, the materials' textures and the lights of a
// RenderScene drawn into the current frame target.
//
// A frame is a handful of instanced draws: one per (mesh, material) pair in view, one for
// the glow around the lights and one for all the world texts. Everything needs a current
// GL 3.3 core context; `init` fails softly (false and a log line) without one.
#pragma once

#include <future>
#include <memory>
#include <vector>

#include "frontend/Font.h"
#include "frontend/Image.h"
#include "frontend/RenderBatches.h"
#include "frontend/RenderScene.h"
#include "platform/Quality.h"

namespace castelli {

/// What a quality level draws.
struct QualitySettings {
    float scale;            ///< the 3D view's share of the window's width and height, 0.5 to 1
    bool relief;            ///< materials' relief from their height channel (two texture reads)
    int lightsPerInstance;  ///< lights each object adds up, at the most
    float anisotropy;       ///< the materials' anisotropic filtering, 1 for none
};
/// The settings of a quality level.
QualitySettings qualitySettings(Quality quality);

/// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
    int lights = 0;
    int textGlyphs = 0;
};

class Renderer {
  public:
    /// Lights that can shine on a surface at once.
    static constexpr int kMaxLights = 16;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Side of the materials' square textures, pixels.
    static constexpr int kTextureSize = 512;

    /// Makes the meshes and the shaders of the world's texts and halos (a mesh's shader is
    /// compiled for the first frame that draws it); `font` must outlive the renderer.
    bool init(const FontAtlas& font);
    /// The materials' textures come from `textures` (makeMaterialTextures running on other
    /// threads) once they are painted, at the latest for the first frame that draws a mesh.
    /// Without it that frame paints them, so a start on a screen of UI alone never does.
    void setTextures(std::shared_future<std::vector<MipChain>> textures);
    /// Frees the GL objects (the context must still be current).
    void shutdown();

    /// The colour to clear a frame to, so the background melts into the fog.
    glm::vec3 clearColour(const Environment& environment) const;
    /// Draws the scene into the bound framebuffer of `width` x `height` pixels.
    void drawScene(const RenderScene& scene, int width, int height);

    /// The relief, the lights per object and the texture filtering of the frames from now on.
    void setQuality(const QualitySettings& quality);

    const RenderStats& stats() const { return stats_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

/// The textures of every material with their mipmaps, by the enumeration (empty for the
/// untextured ones), painted on several threads at once.
std::vector<MipChain> makeMaterialTextures(int size = Renderer::kTextureSize);

/// The display colour of a linear colour after the renderer's tone curve.
glm::vec3 toneMapped(glm::vec3 linear, float exposure = 1.0f);

}  // namespace castelli
