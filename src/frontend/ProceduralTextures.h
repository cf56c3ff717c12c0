// The materials' textures, generated on the CPU at start: no art files ship with the game.
//
// Each texture tiles seamlessly and carries colour (sRGB) in RGB and a height in alpha that
// the renderer turns into relief. The same size and seed give the same pixels everywhere.
#pragma once

#include <cstdint>

#include "frontend/Image.h"
#include "frontend/Materials.h"

namespace castelli {

/// Rough ashlar: courses of grey-beige blocks of uneven length with sunken joints.
ImageRGBA makeStoneTexture(int size, std::uint32_t seed);
/// Red-brown bricks in running bond with pale mortar.
ImageRGBA makeBrickTexture(int size, std::uint32_t seed);
/// Planks with grain and dark gaps.
ImageRGBA makeWoodTexture(int size, std::uint32_t seed);
/// Dark brushed iron with a little rust.
ImageRGBA makeMetalTexture(int size, std::uint32_t seed);
/// Warm polished gold with faint hammer marks.
ImageRGBA makeGoldTexture(int size, std::uint32_t seed);

/// The texture of a textured material (an empty image for the untextured ones).
ImageRGBA makeMaterialTexture(Material material, int size, std::uint32_t seed = 7);

}  // namespace castelli
