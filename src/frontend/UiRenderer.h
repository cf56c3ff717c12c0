// Draws a UiDrawList over the frame: rounded panels, pictures and texts, in list order,
// in one or two draw calls.
#pragma once

#include <memory>

#include "frontend/CanvasViewport.h"
#include "frontend/Font.h"
#include "frontend/Pictures.h"
#include "frontend/UiDrawList.h"

namespace castelli {

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Uploads the atlases; both must outlive the renderer. Needs a current GL context.
    bool init(const FontAtlas& font, const PictureAtlas& pictures);
    void shutdown();

    /// Draws the list on the canvas placed by `viewport` in the bound framebuffer.
    void draw(const UiDrawList& list, const CanvasViewport& viewport);

    /// Draw calls of the last `draw`.
    int drawCalls() const { return drawCalls_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
};

}  // namespace castelli
