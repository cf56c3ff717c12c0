// The 1920 x 1080 reference canvas of the UI, letterboxed into a window of any shape.
#pragma once

#include <glm/vec2.hpp>

namespace castelli {

inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;

/// Where the reference canvas lies in a surface (pixels, y down from the top left).
struct CanvasViewport {
    float scale = 1.0f;      ///< surface pixels per reference pixel
    glm::vec2 offset{0.0f};  ///< surface position of the canvas's top-left corner
    glm::vec2 surface{kReferenceWidth, kReferenceHeight};  ///< size of the whole surface

    /// A reference-canvas point in surface pixels.
    glm::vec2 toSurface(glm::vec2 canvas) const { return offset + canvas * scale; }
    /// A surface point on the reference canvas (outside [0, 1920] x [0, 1080] in the bars).
    glm::vec2 toCanvas(glm::vec2 surfacePoint) const { return (surfacePoint - offset) / scale; }
    /// Whether a surface point falls on the canvas rather than in a bar.
    bool contains(glm::vec2 surfacePoint) const;
};

/// The largest canvas of the reference shape that fits a surface of `width` x `height`,
/// centred, with bars on two sides when the shapes differ. A degenerate surface gives
/// scale 1 and no offset, so nothing ever divides by zero.
CanvasViewport fitCanvas(float width, float height);

}  // namespace castelli
