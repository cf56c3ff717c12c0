// 8-bit RGBA colours, the way the game states them: white (255, 255, 255, 255) and so on.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace castelli {

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    /// Components scaled to 0 .. 1 (for drawing).
    glm::vec4 toVec4() const { return glm::vec4(r, g, b, a) / 255.0f; }
    /// The same colour with alpha `alpha` (0 .. 255).
    Color withAlpha(std::uint8_t alpha) const { return Color{r, g, b, alpha}; }
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color white() { return {255, 255, 255, 255}; }
    static constexpr Color black() { return {0, 0, 0, 255}; }
    static constexpr Color red() { return {255, 0, 0, 255}; }
    static constexpr Color green() { return {0, 255, 0, 255}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace castelli
