// Plain data components the renderer reads: cameras, lights, meshes and 3D text.
//
// They carry no behaviour; the frontend walks the scene and draws what it finds.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Component.h"

namespace castelli {

/// The surfaces a mesh can name, in the order the renderer indexes its looks.
inline constexpr std::array<std::string_view, 8> kMaterialNames{"stone", "brick", "wood",  "metal",
                                                                "gold",  "plain", "flame", "wax"};

/// A view into the scene from its object's transform (looking along +z).
class Camera : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;      ///< units
    float farClip = 1000.0f;    ///< units
    bool isMain = false;        ///< the scene's main camera
    Color background{20, 16, 14, 255};
    /// How thick the dark is: exponential-squared fog per unit (the dungeon's corridors are
    /// close and dark; large halls need thinner fog to be seen across).
    float fogDensity = 0.07f;
    /// The faint light on every lit surface that no lamp reaches.
    Color ambient{65, 62, 65, 255};
};

/// A point light at its object's position.
class Light : public ComponentOf<Light> {
  public:
    Color color{255, 214, 160, 255};
    float intensity = 1.0f;  ///< multiplier of the colour
    float range = 10.0f;     ///< units; no light beyond
    bool driven = false;  ///< the game sets its intensity each frame (no flicker of the renderer's)
    /// Radius of a soft glow drawn around the light itself, units (0: none, unless the light
    /// burns in a flame, which always glows): a key that catches the eye across a hall.
    float halo = 0.0f;
};

/// The built-in shapes, one unit in size, centred on the object.
enum class Primitive { Cube, Plane, Quad, Cylinder, Capsule, Sphere };

/// A built-in shape drawn with a named material.
class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    Primitive primitive = Primitive::Cube;
    std::string material = "stone";  ///< "stone", "brick", "wood", "metal", "gold", ...
    Color color = Color::white();    ///< tint
};

/// Text standing in the 3D scene at its object, read by a viewer looking along the object's +z.
class TextMesh : public ComponentOf<TextMesh> {
  public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;  ///< height of a line, units
    int fontSize = 64;           ///< glyph resolution hint
};

}  // namespace castelli
