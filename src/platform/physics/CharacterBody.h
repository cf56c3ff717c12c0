// The player's capsule: moved by displacements with collide-and-slide, never by forces.
//
// A move sweeps the capsule (grown by the skin width) through the world, stops it at what
// it meets and slides the rest of the way along the surfaces touched, so no displacement,
// however large, carries it through a wall. Grounded capsules step up ledges of at most
// `stepOffset` and cannot walk up slopes steeper than `slopeLimitDegrees`. The capsule is
// also an object of the world: trigger volumes report it like any body, and dynamic bodies
// are pushed out of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/GameClock.h"
#include "platform/physics/PhysicsTypes.h"

namespace castelli::physics {

class PhysicsWorld;

/// Which sides of the capsule touched something during the last move (combinable bits).
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when `flags` holds every bit of `bits`.
constexpr bool hasFlags(CollisionFlags flags, CollisionFlags bits) {
    return (flags & bits) == bits;
}

/// Settings of a character capsule.
struct CharacterDef {
    glm::vec3 position{0.0f};  ///< of the owner; the capsule's centre is position + center
    float radius = 0.5f;
    float height = 2.0f;      ///< end to end, caps included
    glm::vec3 center{0.0f};   ///< offset of the capsule's centre, world axes (it stays upright)
    float skinWidth = 0.02f;  ///< gap kept between the capsule and what it rests against
    float stepOffset = 0.3f;  ///< highest ledge a grounded move climbs
    float slopeLimitDegrees = 45.0f;  ///< steepest slope a move walks up
    int layer = kDefaultLayer;
    std::uint64_t userValue = 0;
};

/// A collider touched during a move.
struct CharacterHit {
    PhysicsId id{};
    glm::vec3 point{0.0f};          ///< world contact point
    glm::vec3 normal{0.0f};         ///< surface normal, facing the capsule
    glm::vec3 moveDirection{0.0f};  ///< unit direction of the motion that hit it
    float moveLength = 0.0f;        ///< length of that motion before the hit
};

/// Called for each collider a move touches.
using CharacterHitCallback = std::function<void(const CharacterHit& hit)>;

class CharacterBody {
  public:
    /// A capsule in `world`, which must outlive it.
    CharacterBody(PhysicsWorld& world, const CharacterDef& def = {});
    ~CharacterBody();
    CharacterBody(const CharacterBody&) = delete;
    CharacterBody& operator=(const CharacterBody&) = delete;

    /// Moves by `displacement` (units) over `dt` seconds, sliding along what it meets;
    /// returns the sides touched. Pushes itself out of overlaps first. `onHit` runs for each
    /// collider touched while the body still reports the flags and velocity of the
    /// previous move.
    CollisionFlags move(glm::vec3 displacement, float dt = kPhysicsStep,
                        const CharacterHitCallback& onHit = {});
    /// Teleports the owner's position without sweeping; flags and velocity stay.
    void setPosition(glm::vec3 position);
    /// The owner's position.
    glm::vec3 position() const;

    /// True when the last move touched something below.
    bool isGrounded() const;
    /// Sides touched by the last move.
    CollisionFlags collisionFlags() const;
    /// Actual displacement of the last move over its dt, units per second.
    glm::vec3 velocity() const;
    /// Colliders touched by the last move, each once, in the order touched.
    std::span<const CharacterHit> hits() const;

    /// Radius of the capsule, units.
    float radius() const;
    /// End-to-end height of the capsule, units (at least twice the radius).
    float height() const;
    /// Offset of the capsule's centre from the owner's position, units.
    glm::vec3 center() const;
    /// Gap kept between the capsule and what it rests against, units.
    float skinWidth() const;
    /// Highest ledge a grounded move climbs, units.
    float stepOffset() const;
    /// Steepest slope a move walks up, degrees.
    float slopeLimitDegrees() const;
    /// The capsule's id in the world (trigger events name it).
    PhysicsId id() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace castelli::physics
