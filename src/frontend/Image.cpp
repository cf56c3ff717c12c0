/*
 * Flips images and builds mipmap chains on the CPU, without touching GL. makeMipChain takes over
 * the image as level 0 and derives each level from the one before until both sides are 1. Colour
 * goes from bytes through a decode table to linear floats, is averaged there and is encoded back
 * to bytes, while alpha is averaged directly.
 */
#include "frontend/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace castelli {

void flipRows(ImageRGBA& image) {
    const std::size_t stride = std::size_t(image.width) * 4;
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + std::ptrdiff_t(top * stride),
                         image.pixels.begin() + std::ptrdiff_t((top + 1) * stride),
                         image.pixels.begin() + std::ptrdiff_t(bottom * stride));
}

namespace {

float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t linearToSrgbByte(float l) {
    const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
    return toByte(c);
}

// Filled on first use; the language runs a local static's initialiser once even if several threads
// arrive together.
const std::array<float, 256>& decodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[std::size_t(i)] = srgbToLinear(float(i) / 255.0f);
        return t;
    }();
    return table;
}

}  // namespace

MipChain makeMipChain(ImageRGBA image) {
    MipChain chain;
    if (image.empty()) return chain;
    const std::array<float, 256>& decode = decodeTable();
    chain.push_back(std::move(image));
    while (chain.back().width > 1 || chain.back().height > 1) {
        // Refers into the chain, so it must not be used after the push_back below, which may move
        // the elements.
        const ImageRGBA& above = chain.back();
        ImageRGBA level(std::max(above.width / 2, 1), std::max(above.height / 2, 1));
        // A side of 1 has no second row or column, so the same pixel is read twice. A width of 5
        // gives 2 pixels, from columns 0 to 3.
        const int dx = above.width > 1 ? 1 : 0, dy = above.height > 1 ? 1 : 0;
        for (int y = 0; y < level.height; ++y) {
            for (int x = 0; x < level.width; ++x) {
                const std::uint8_t* p[4] = {above.at(2 * x, 2 * y), above.at(2 * x + dx, 2 * y),
                                            above.at(2 * x, 2 * y + dy),
                                            above.at(2 * x + dx, 2 * y + dy)};
                std::uint8_t* out = level.at(x, y);
                for (int c = 0; c < 3; ++c) {
                    const float sum =
                        decode[p[0][c]] + decode[p[1][c]] + decode[p[2][c]] + decode[p[3][c]];
                    out[c] = linearToSrgbByte(sum * 0.25f);
                }
                // Adding 2 rounds to nearest: 255, 255, 255 and 254 sum to 1019, and 1021 / 4
                // gives 255.
                out[3] = std::uint8_t((p[0][3] + p[1][3] + p[2][3] + p[3][3] + 2) / 4);
            }
        }
        chain.push_back(std::move(level));
    }
    return chain;
}

}  // namespace castelli
