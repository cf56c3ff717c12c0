// The surfaces the renderer knows: each a procedural texture and a few lighting numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Rendering.h"

namespace castelli {

/// A surface kind; scenes name them by the lower-case names of `materialLook`.
enum class Material : std::uint8_t { Stone, Brick, Wood, Metal, Gold, Plain, Flame, Wax };

inline constexpr int kMaterialCount = static_cast<int>(kMaterialNames.size());

/// How a material is drawn.
struct MaterialLook {
    std::string_view name;  ///< the name scenes use, as in kMaterialNames
    bool textured;          ///< has a procedural texture (albedo and height)
    bool emissive;          ///< drawn at full brightness, unlit (flames)
    float tilesPerUnit;     ///< texture repeats per world unit (world-mapped surfaces)
    bool worldMapped;       ///< texture coordinates from the world position, so walls of
                            ///< any length keep the same block size
    float specular;         ///< strength of highlights, 0 to 1
    float shininess;        ///< highlight exponent
    float bump;             ///< strength of the relief from the texture's height channel
    float metallic;         ///< 0 plastic highlights, 1 highlights tinted by the surface
    float emission;         ///< own glow as a fraction of the colour (wax near its flame)
};

/// The look of each material, indexed by the enumeration.
const MaterialLook& materialLook(Material material);

/// The material with the scene name `name` (exact, lower case), if any.
std::optional<Material> materialByName(std::string_view name);

}  // namespace castelli
