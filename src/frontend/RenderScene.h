// What the renderer draws in one frame, as plain data.
//
// The renderer reads nothing else: the glue to the engine walks the object tree and fills
// a RenderScene (meshes, lights, 3D texts, the main camera); the demo and the benchmark
// fill one by hand. World space is the engine's: y up, left-handed, the camera looking
// along its +z.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "frontend/Materials.h"
#include "frontend/Meshes.h"

namespace castelli {

/// A colour with components from 0 to 1 (sRGB, alpha linear).
using Colour = glm::vec4;

/// A colour from 8-bit components, as the game states its colours.
inline Colour colourFromBytes(int r, int g, int b, int a = 255) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

/// One primitive to draw.
struct MeshInstance {
    Primitive mesh = Primitive::Cube;
    Material material = Material::Plain;
    glm::mat4 model{1.0f};  ///< object to world
    Colour colour{1.0f};    ///< multiplies the material's texture
};

/// A point light.
struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 colour{1.0f, 0.7f, 0.4f};  ///< sRGB
    float intensity = 1.0f;
    float range = 6.0f;      ///< world units; nothing is lit beyond it
    float flicker = 0.0f;    ///< 0 steady; 0.2 a candle's unsteady flame
    bool halo = false;       ///< draw a soft glow around the light itself
    float haloSize = 0.32f;  ///< the glow's radius, world units (a candle's flame)
};

/// A line of text standing in the world (the big letter on a pad).
struct WorldText {
    std::string text;       ///< UTF-8
    glm::mat4 model{1.0f};  ///< the text lies in the local x-y plane, read from -z
    Colour colour{1.0f};
    Colour outline{0.0f, 0.0f, 0.0f, 0.0f};  ///< alpha 0: no outline
    float height = 1.0f;                     ///< font em size in world units
    bool bold = true;
    bool glow = false;  ///< drawn at full brightness, unlit
};

/// The main camera.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovY = 60.0f;  ///< degrees, vertical
    float near = 0.05f;
    float far = 200.0f;
};

/// The air of the place: what is left where no light reaches.
struct Environment {
    glm::vec3 ambient{0.05f, 0.045f, 0.05f};      ///< linear, added to every lit surface
    glm::vec3 fogColour{0.012f, 0.010f, 0.012f};  ///< linear; also the clear colour
    float fogDensity = 0.07f;                     ///< exponential-squared fog per world unit
    float exposure = 1.0f;
};

struct RenderScene {
    CameraView camera;
    Environment environment;
    std::vector<MeshInstance> meshes;
    std::vector<PointLight> lights;
    std::vector<WorldText> texts;
    float time = 0.0f;  ///< seconds; drives the flicker
};

/// Object-to-world matrix from position, rotation and scale.
glm::mat4 modelMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale);

}  // namespace castelli
