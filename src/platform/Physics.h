// Plain data components the physics reads: colliders and rigid bodies.
//
// The scene's physics (ScenePhysics, Scene.h) builds its world from these and reports trigger
// and collision pairs back to the frame. Sizes are in the object's local units. Each component
// tells the scene's physics when it is switched on or off (its object made, activated,
// deactivated or destroyed), so fields are set before an object goes live; switching the
// component off and on again applies later changes (platform/physics/PhysicsScene.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace castelli {

/// Layer that ray casts from the screen skip.
inline constexpr int kIgnoreRaycastLayer = 2;

namespace detail {
/// Tells the physics of the component's scene that a physics component of its object was
/// switched on or off (defined by the physics glue).
void physicsComponentChanged(Component& component);
}  // namespace detail

/// Base of the physics data components.
template <class Derived>
class PhysicsComponentOf : public ComponentOf<Derived> {
  public:
    void onEnable() override { detail::physicsComponentChanged(*this); }
    void onDisable() override { detail::physicsComponentChanged(*this); }
};

/// An axis-aligned box in the object's local space.
class BoxCollider : public PhysicsComponentOf<BoxCollider> {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;  ///< a volume that reports enter/exit instead of blocking
};

/// A capsule along one local axis.
class CapsuleCollider : public PhysicsComponentOf<CapsuleCollider> {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  ///< end to end, including the caps
    int direction = 1;    ///< 0 x, 1 y, 2 z
    bool isTrigger = false;
};

/// A sphere in the object's local space.
class SphereCollider : public PhysicsComponentOf<SphereCollider> {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    bool isTrigger = false;
};

/// A static triangle mesh in the object's local space (three indices per triangle).
class MeshCollider : public PhysicsComponentOf<MeshCollider> {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    bool isTrigger = false;
};

/// Makes the object's colliders a body that moves under physics (or under its own transform).
class Rigidbody : public PhysicsComponentOf<Rigidbody> {
  public:
    float mass = 1.0f;         ///< kilograms
    bool isKinematic = false;  ///< moved by its transform, not by forces
    bool useGravity = true;
    glm::vec3 velocity{0.0f};  ///< units per second, kept in step by the physics
};

/// The nearest hit of a query against a scene, with the object that carries the collider.
struct SceneHit {
    GameObject* object = nullptr;
    physics::PhysicsId id{};
    glm::vec3 point{0.0f};   ///< world point of contact
    glm::vec3 normal{0.0f};  ///< surface normal, facing the caster
    float distance = 0.0f;   ///< along the cast, units
};

/// The nearest hit of the ray from the main camera of the scene in play through `screenPoint`
/// (pixels, y up), up to `maxDistance` (the camera's far clip when not positive).
std::optional<SceneHit> raycastFromCamera(glm::vec2 screenPoint, float maxDistance = 0.0f);

}  // namespace castelli
