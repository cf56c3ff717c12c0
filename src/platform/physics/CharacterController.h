// The player's capsule as a component: a CharacterBody of the scene's physics that moves its
// object by displacements with collide-and-slide (platform/physics/CharacterBody.h).
//
//     auto& capsule = player.addComponent<CharacterController>();
//     capsule.radius = 0.4f;
//     capsule.height = 1.8f;
//     ...
//     // each physics step:
//     CollisionFlags flags = capsule.move(velocity * kPhysicsStep, [](const ControllerHit& hit) {
//         if (hit.rigidbody) ...;   // push what it walks into
//     });
//
// The capsule stands upright at the object's position plus `center`; sizes are scaled by the
// object's scale. Moving the object by code (a teleport) moves the capsule with it. Trigger
// volumes report the capsule's object like any body. Without a physics world (the component is
// off) a move simply translates the object and touches nothing.
#pragma once

#include <glm/glm.hpp>

#include "platform/Physics.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsScene.h"

namespace castelli {

class CharacterController : public PhysicsComponentOf<CharacterController> {
  public:
    float radius = 0.5f;              ///< units
    float height = 2.0f;              ///< end to end, caps included, units
    glm::vec3 center{0.0f};           ///< capsule centre from the object's position, units
    float skinWidth = 0.02f;          ///< gap kept to what it rests against, units
    float stepOffset = 0.3f;          ///< highest ledge a grounded move climbs, units
    float slopeLimitDegrees = 45.0f;  ///< steepest slope a move walks up, degrees

    /// Moves by `displacement` (units) over `dt` seconds, sliding along what it meets; `onHit`
    /// runs for each collider touched while flags and velocity still tell the previous move.
    physics::CollisionFlags move(glm::vec3 displacement, const ControllerHitCallback& onHit = {},
                                 float dt = kPhysicsStep);
    /// Whether the last move touched something below.
    bool isGrounded() const;
    /// Sides touched by the last move.
    physics::CollisionFlags collisionFlags() const;
    /// Displacement of the last move over its dt, units per second.
    glm::vec3 velocity() const;
    /// Radius and height of the capsule in the world (scaled), units.
    float worldRadius() const;
    float worldHeight() const;
    /// Normal of the surface under a sphere of the capsule's radius swept straight down from
    /// the object's position, at most `maxDistance`, the capsule itself ignored; zero when
    /// nothing is hit.
    glm::vec3 groundNormal(float maxDistance) const;
    /// The body in the world, or nullptr while the component is not live.
    physics::CharacterBody* body() const;
};

}  // namespace castelli
