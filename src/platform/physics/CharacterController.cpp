/*
 * Forwards moves to the scene's physics and answers queries from the CharacterBody found there.
 * The body is looked up afresh on each call, so state from the last move lives in it, not here.
 * Without one, queries fall back to neutral values or to sizes worked out from the fields.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace castelli {

physics::CollisionFlags CharacterController::move(glm::vec3 displacement,
                                                  const ControllerHitCallback& onHit, float dt) {
    if (PhysicsScene* physics = physicsOf(gameObject())) {
        return physics->moveCharacter(*this, displacement, dt, onHit);
    }
    // World axes, so the object's own rotation does not turn the displacement.
    transform().translate(displacement, Space::World);
    return physics::CollisionFlags::None;
}

physics::CharacterBody* CharacterController::body() const {
    PhysicsScene* physics = physicsOf(gameObject());
    return physics ? physics->characterOf(*this) : nullptr;
}

bool CharacterController::isGrounded() const {
    const physics::CharacterBody* b = body();
    return b && b->isGrounded();
}

physics::CollisionFlags CharacterController::collisionFlags() const {
    const physics::CharacterBody* b = body();
    return b ? b->collisionFlags() : physics::CollisionFlags::None;
}

// Zero without a body, even when a move has just translated the object.
glm::vec3 CharacterController::velocity() const {
    const physics::CharacterBody* b = body();
    return b ? b->velocity() : glm::vec3(0.0f);
}

float CharacterController::worldRadius() const {
    if (const physics::CharacterBody* b = body()) return b->radius();
    const glm::vec3 scale = transform().lossyScale();
    // The larger horizontal scale wins: radius 0.5 under scale (2, 1, -3) gives 1.5.
    return radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

float CharacterController::worldHeight() const {
    if (const physics::CharacterBody* b = body()) return b->height();
    return height * std::fabs(transform().lossyScale().y);
}

glm::vec3 CharacterController::groundNormal(float maxDistance) const {
    PhysicsScene* physics = physicsOf(gameObject());
    physics::CharacterBody* b = physics ? physics->characterOf(*this) : nullptr;
    if (!b) return glm::vec3(0.0f);
    // Standing on flat ground, the last move's pass downwards met it: its normal serves
    // without a second sweep (a slope or a rim is swept as ever).
    if (b->isGrounded()) {
        const auto hits = b->hits();
        // A collider is recorded once per move, at its first touch. A floor first met by the
        // horizontal pass keeps that direction, fails this test and is swept below. The normal
        // limit admits tilts under about 0.8 degrees.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            if (it->moveDirection.y < -0.5f && it->normal.y > 0.9999f) return it->normal;
    }
    physics::QueryFilter filter;
    filter.ignore = b->id();
    const auto hit = physics->sphereCast(b->position(), b->radius(), glm::vec3(0.0f, -1.0f, 0.0f),
                                         maxDistance, filter);
    return hit ? hit->normal : glm::vec3(0.0f);
}

CASTELLI_REGISTER_COMPONENT(CharacterController);

}  // namespace castelli
