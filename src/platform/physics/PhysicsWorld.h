// One scene's physics: static colliders, trigger volumes, rigid bodies and character capsules
// on Bullet, with ray and sphere casts and the contact events of each step.
//
//     PhysicsWorld world;
//     world.createCollider({.shape = Shape::box({20, 1, 20}), .pose = {{0, -0.5f, 0}}});
//     PhysicsId pad = world.createCollider({.shape = Shape::box({1, 1, 1}), .isTrigger = true});
//     CharacterBody player(world, {.position = {0, 1.02f, -3}});
//     for (int i = 0; i < 100; ++i) {
//         player.move({0, -0.2f, 0.1f});  // walks into the pad
//         world.step();
//         for (const ContactEvent& e : world.events()) { /* TriggerEnter: e.a == pad */ }
//     }
//
// Static walls stay plain collision objects that never move in the broadphase unless told
// to, so a step costs what the bodies and characters near them cost, not the wall count.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/GameClock.h"
#include "platform/physics/PhysicsTypes.h"

namespace castelli::physics {

class CharacterBody;

class PhysicsWorld {
  public:
    /// An empty world with gravity (0, -9.81, 0).
    PhysicsWorld();
    /// Frees every object; CharacterBody objects made on this world must be gone first.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a static collider or a trigger volume.
    PhysicsId createCollider(const ColliderDef& def);
    /// Adds a static triangle mesh; triangles with an index out of range or a non-finite
    /// vertex are dropped with a warning, and a mesh left empty gives the null id.
    PhysicsId createMeshCollider(const MeshColliderDef& def);
    /// Adds a rigid body.
    PhysicsId createBody(const BodyDef& def);
    /// Removes an object; its pairs vanish without exit events. Ids of characters are
    /// removed by their CharacterBody only.
    void destroy(PhysicsId id);

    /// True while `id` names a live object of this world.
    bool isValid(PhysicsId id) const;
    /// What `id` names (None for a null or destroyed id).
    ObjectKind kind(PhysicsId id) const;
    /// The caller's value given at creation (0 for an invalid id).
    std::uint64_t userValue(PhysicsId id) const;
    /// The object's layer (0 for an invalid id).
    int layer(PhysicsId id) const;
    /// Moves the object to another layer 0..31.
    void setLayer(PhysicsId id, int layer);

    /// The object's pose (the pose of its owner: shape centres are offsets from it).
    Pose transform(PhysicsId id) const;
    /// Places a collider, trigger or body; a moved collider becomes a kinematic obstacle that
    /// wakes what rests on it, and a kinematic body gets the velocity of the move at the next
    /// step. For a dynamic body this is a teleport.
    void setTransform(PhysicsId id, const Pose& pose);

    /// True for a kinematic rigid body.
    bool isKinematic(PhysicsId id) const;
    /// Velocity of a rigid body, units per second (zero for anything else).
    glm::vec3 linearVelocity(PhysicsId id) const;
    /// Sets the velocity of a dynamic body, units per second.
    void setLinearVelocity(PhysicsId id, glm::vec3 velocity);
    /// Applies an impulse (kg·units/s) at a world point to a dynamic body; kinematic bodies
    /// and colliders ignore it.
    void applyImpulse(PhysicsId id, glm::vec3 impulse, glm::vec3 worldPoint);

    /// The gravity vector, units per second squared.
    glm::vec3 gravity() const;
    /// Changes gravity for every body that uses it.
    void setGravity(glm::vec3 gravity);

    /// Advances the simulation by one step of `dt` seconds (one Bullet step, no
    /// interpolation), then computes the contact events of this step.
    void step(float dt = kPhysicsStep);
    /// Events of the last step: trigger exits, trigger enters, collision exits, collision
    /// enters, each group ordered by ids. Ids may have been destroyed since.
    std::span<const ContactEvent> events() const;

    /// The nearest hit of a ray from `origin` along `direction`, up to `maxDistance`.
    /// A shape that holds the origin is not hit.
    std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  const QueryFilter& filter = {}) const;
    /// The nearest hit of a sphere of `radius` swept from `origin` along `direction`.
    /// A shape the sphere already overlaps at the start is hit only if the sweep goes into it.
    std::optional<RayHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance, const QueryFilter& filter = {}) const;
    /// Normal of the surface under a sphere swept straight down, or the zero vector when
    /// nothing is hit within `maxDistance`.
    glm::vec3 sphereCastDownNormal(glm::vec3 origin, float radius, float maxDistance,
                                   const QueryFilter& filter = {}) const;

    struct Impl;

  private:
    friend class CharacterBody;
    std::unique_ptr<Impl> impl_;
};

}  // namespace castelli::physics
