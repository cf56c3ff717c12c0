/*
 * Fits the reference canvas into a surface and tests whether a point lies on it, edges included.
 */
#include "frontend/CanvasViewport.h"

#include <algorithm>

namespace castelli {

bool CanvasViewport::contains(glm::vec2 surfacePoint) const {
    const glm::vec2 c = toCanvas(surfacePoint);
    return c.x >= 0.0f && c.y >= 0.0f && c.x <= kReferenceWidth && c.y <= kReferenceHeight;
}

CanvasViewport fitCanvas(float width, float height) {
    CanvasViewport v;
    // Written as negations so that NaN is caught along with zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) return v;
    v.surface = {width, height};
    v.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    v.offset = {(width - kReferenceWidth * v.scale) * 0.5f,
                (height - kReferenceHeight * v.scale) * 0.5f};
    return v;
}

}  // namespace castelli
