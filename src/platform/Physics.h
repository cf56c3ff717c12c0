// Plain data components the physics reads: colliders and rigid bodies.
//
// The scene's physics (ScenePhysics, Scene.h) builds its world from these and reports trigger
// and collision pairs back to the frame. Sizes are in the object's local units.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace castelli {

/// Layer that ray casts from the screen skip.
inline constexpr int kIgnoreRaycastLayer = 2;

/// An axis-aligned box in the object's local space.
class BoxCollider : public ComponentOf<BoxCollider> {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;  ///< a volume that reports enter/exit instead of blocking
};

/// A capsule along one local axis.
class CapsuleCollider : public ComponentOf<CapsuleCollider> {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  ///< end to end, including the caps
    int direction = 1;    ///< 0 x, 1 y, 2 z
    bool isTrigger = false;
};

/// A sphere in the object's local space.
class SphereCollider : public ComponentOf<SphereCollider> {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    bool isTrigger = false;
};

/// A static triangle mesh in the object's local space (three indices per triangle).
class MeshCollider : public ComponentOf<MeshCollider> {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    bool isTrigger = false;
};

/// Makes the object's colliders a body that moves under physics (or under its own transform).
class Rigidbody : public ComponentOf<Rigidbody> {
  public:
    float mass = 1.0f;         ///< kilograms
    bool isKinematic = false;  ///< moved by its transform, not by forces
    bool useGravity = true;
    glm::vec3 velocity{0.0f};  ///< units per second, kept in step by the physics
};

}  // namespace castelli
