// The primitive meshes, generated in code.
//
// Sizes: every shape is one unit in size and centred on its origin, as the engine's
// MeshRenderer states: the cube 1 on every side, the plane 1 x 1 on the ground (facing up),
// the quad 1 x 1 upright (facing -z, seen by a viewer looking along +z), the sphere and the
// cylinder 1 across and 1 tall, the capsule 0.5 across and 1 tall. The world is left-handed (y up,
// z forward), so a face seen from outside runs clockwise in the usual right-handed sense: cross(b -
// a, c - a) points inwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Rendering.h"

namespace castelli {

// The shapes are the engine's own (MeshRenderer's `Primitive`), so a scene's value draws as is.

inline constexpr int kPrimitiveCount = 6;

/// The scene name of a primitive ("cube", "plane", "quad", "cylinder", "capsule", "sphere").
std::string_view primitiveName(Primitive primitive);
/// The primitive named `name`, if any.
std::optional<Primitive> primitiveByName(std::string_view name);
/// Half the size of the primitive's bounding box along each axis.
glm::vec3 primitiveHalfExtents(Primitive primitive);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  ///< unit length, pointing out of the surface
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< triangles
};

/// Generates the mesh of a primitive.
MeshData makePrimitiveMesh(Primitive primitive);

}  // namespace castelli
