// CPU images: the pixels of procedural textures, pictures, glyph atlases and screenshots.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace castelli {

/// An 8-bit RGBA image, rows from the top, tightly packed.
struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

    ImageRGBA() = default;
    ImageRGBA(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h * 4, 0) {}

    /// The four bytes of pixel (x, y); no bounds check.
    std::uint8_t* at(int x, int y) { return &pixels[(std::size_t(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

/// An 8-bit single-channel image (glyph distance fields).
struct ImageGray {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    ImageGray() = default;
    ImageGray(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}
    std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

/// A float in [0, 1] as a byte, rounded and clamped.
inline std::uint8_t toByte(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Turns an image upside down in place (GL reads rows from the bottom).
void flipRows(ImageRGBA& image);

/// An image and its smaller mipmap levels, each half the size of the one before, down to 1 x 1.
using MipChain = std::vector<ImageRGBA>;

/// The mipmap levels of `image` (itself first): each pixel the mean of the 2 x 2 above it, the
/// colour averaged as light (its sRGB bytes decoded and encoded again), alpha as it is. A side
/// of odd length keeps its last row or column out of the mean.
MipChain makeMipChain(ImageRGBA image);

}  // namespace castelli
