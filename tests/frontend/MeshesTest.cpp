#include "frontend/Meshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace castelli {

// A face seen from outside must be front-facing once drawn: in the left-handed world the
// cross product of its edges points into the surface (see Meshes.h). A wrong winding makes
// walls vanish when culling is on.
TEST(Meshes, EveryPrimitiveIsClosedOutwardAndWithinItsExtents) {
    for (int p = 0; p < kPrimitiveCount; ++p) {
        const Primitive primitive = Primitive(p);
        SCOPED_TRACE(std::string(primitiveName(primitive)));
        const MeshData mesh = makePrimitiveMesh(primitive);
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        const glm::vec3 extent = primitiveHalfExtents(primitive);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], extent[axis], 1e-4f);
            EXPECT_NEAR(lo[axis], -extent[axis], 1e-4f);
        }
        int faces = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[t]];
            const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) continue;  // the sphere's seam rings
            EXPECT_LT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
            ++faces;
        }
        EXPECT_GT(faces, 1);
    }
}

TEST(Meshes, NamesRoundTrip) {
    for (int p = 0; p < kPrimitiveCount; ++p)
        EXPECT_EQ(primitiveByName(primitiveName(Primitive(p))), Primitive(p));
    EXPECT_FALSE(primitiveByName("Cube").has_value());
    EXPECT_FALSE(primitiveByName("").has_value());
}

}  // namespace castelli
