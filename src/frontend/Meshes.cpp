#include "frontend/Meshes.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace castelli {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr std::array<std::string_view, kPrimitiveCount> kNames{"cube",     "plane",   "quad",
                                                               "cylinder", "capsule", "sphere"};

std::uint32_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return std::uint32_t(m.vertices.size() - 1);
}

// Two triangles over four corners given in order around the quad (either direction).
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Makes every triangle face the way its vertex normals point (see the header).
void orientOutward(MeshData& m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0.0f)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

MeshData makeCube() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const std::uint32_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
        const std::uint32_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
        const std::uint32_t d = addVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
        const std::uint32_t e = addVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
        addQuad(m, a, b, d, e);
    }
    return m;
}

MeshData makePlane() {
    MeshData m;
    const glm::vec3 n{0, 1, 0};
    const std::uint32_t a = addVertex(m, {-0.5f, 0, -0.5f}, n, {0, 0});
    const std::uint32_t b = addVertex(m, {0.5f, 0, -0.5f}, n, {1, 0});
    const std::uint32_t c = addVertex(m, {0.5f, 0, 0.5f}, n, {1, 1});
    const std::uint32_t d = addVertex(m, {-0.5f, 0, 0.5f}, n, {0, 1});
    addQuad(m, a, b, c, d);
    return m;
}

// A ring of `segments` vertices at height y, radius r, with the given normal tilt.
void addCap(MeshData& m, float y, float radius, int segments, float ny) {
    const std::uint32_t centre = addVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const std::uint32_t first = std::uint32_t(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * float(i) / float(segments);
        addVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        m.indices.insert(m.indices.end(),
                         {centre, first + std::uint32_t(i), first + std::uint32_t(i) + 1});
}

MeshData makeQuad() {
    MeshData m;
    const glm::vec3 n{0, 0, -1};
    const std::uint32_t a = addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 1});
    const std::uint32_t b = addVertex(m, {0.5f, -0.5f, 0}, n, {1, 1});
    const std::uint32_t c = addVertex(m, {0.5f, 0.5f, 0}, n, {1, 0});
    const std::uint32_t d = addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 0});
    addQuad(m, a, b, c, d);
    return m;
}

MeshData makeCylinder() {
    constexpr int kSegments = 24;
    MeshData m;
    const std::uint32_t first = std::uint32_t(m.vertices.size());
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 2.0f * kPi * float(i) / float(kSegments);
        const glm::vec3 n{std::cos(a), 0, std::sin(a)};
        const float u = float(i) / float(kSegments);
        addVertex(m, n * 0.5f + glm::vec3(0, -0.5f, 0), n, {u, 0});
        addVertex(m, n * 0.5f + glm::vec3(0, 0.5f, 0), n, {u, 1});
    }
    for (int i = 0; i < kSegments; ++i) {
        const std::uint32_t b = first + std::uint32_t(i) * 2;
        addQuad(m, b, b + 2, b + 3, b + 1);
    }
    addCap(m, 0.5f, 0.5f, kSegments, 1.0f);
    addCap(m, -0.5f, 0.5f, kSegments, -1.0f);
    return m;
}

// A sphere of radius r whose upper half is lifted by `lift` and lower half lowered by it:
// lift 0 gives a sphere, lift 0.25 with r 0.25 the capsule.
MeshData makeStretchedSphere(float radius, float lift) {
    // The game's spheres are small (flames, way markers): 16 x 10 reads round at any size they
    // take on screen, with a third of the triangles of a finer one, and a dungeon shows a
    // hundred flames at once.
    constexpr int kSegments = 16;
    constexpr int kRings = 10;  // even, so the equator is a ring
    MeshData m;
    const float height = 2.0f * (radius + lift);
    for (int ring = 0; ring <= kRings + 1; ++ring) {
        // Ring kRings / 2 is repeated: once on the upper half and once on the lower one.
        const int r = ring <= kRings / 2 ? ring : ring - 1;
        const bool upper = ring <= kRings / 2;
        const float phi = kPi * float(r) / float(kRings);  // 0 at the top
        const float y = std::cos(phi) * radius + (upper ? lift : -lift);
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2.0f * kPi * float(i) / float(kSegments);
            const glm::vec3 n{std::sin(phi) * std::cos(a), std::cos(phi),
                              std::sin(phi) * std::sin(a)};
            addVertex(m, glm::vec3(n.x * radius, y, n.z * radius), n,
                      {float(i) / float(kSegments), 0.5f + y / height});
        }
    }
    const std::uint32_t stride = kSegments + 1;
    for (int ring = 0; ring <= kRings; ++ring) {
        for (int i = 0; i < kSegments; ++i) {
            const std::uint32_t a = std::uint32_t(ring) * stride + std::uint32_t(i);
            const std::uint32_t b = a + stride;
            // Skip the degenerate triangles at the poles.
            if (ring == 0) {
                m.indices.insert(m.indices.end(), {a, b, b + 1});
            } else if (ring == kRings) {
                m.indices.insert(m.indices.end(), {a, b, a + 1});
            } else {
                addQuad(m, a, b, b + 1, a + 1);
            }
        }
    }
    return m;
}

}  // namespace

std::string_view primitiveName(Primitive primitive) {
    return kNames[std::size_t(primitive)];
}

std::optional<Primitive> primitiveByName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Primitive(i);
    return std::nullopt;
}

glm::vec3 primitiveHalfExtents(Primitive primitive) {
    switch (primitive) {
        case Primitive::Plane:
            return {0.5f, 0.0f, 0.5f};
        case Primitive::Quad:
            return {0.5f, 0.5f, 0.0f};
        case Primitive::Capsule:
            return {0.25f, 0.5f, 0.25f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

MeshData makePrimitiveMesh(Primitive primitive) {
    MeshData m;
    switch (primitive) {
        case Primitive::Cube:
            m = makeCube();
            break;
        case Primitive::Plane:
            m = makePlane();
            break;
        case Primitive::Quad:
            m = makeQuad();
            break;
        case Primitive::Cylinder:
            m = makeCylinder();
            break;
        case Primitive::Capsule:
            m = makeStretchedSphere(0.25f, 0.25f);
            break;
        case Primitive::Sphere:
            m = makeStretchedSphere(0.5f, 0.0f);
            break;
    }
    orientOutward(m);
    return m;
}

}  // namespace castelli
