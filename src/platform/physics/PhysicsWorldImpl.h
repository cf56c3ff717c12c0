// Inside of PhysicsWorld, shared with CharacterBody: the Bullet world, the slot table and the
// filters of queries. Not for callers outside src/platform/physics/.
//
// Design notes.
// - Every Bullet object carries its slot index as user index, so a hit maps back to an id
//   with one lookup and no hash map.
// - Static colliders and unmoved triggers are kept asleep and off the movers list, so the
//   per-step AABB update skips them; whoever moves one refreshes its AABB at once and puts
//   it on the list. Pairs still form because the other side (a body or a character) is awake.
// - Overlaps are read from the dispatcher's manifolds after each step rather than from
//   ghost objects: one pass over a few dozen manifolds, no per-trigger pair caches, and a
//   sleeping body keeps its last manifold, so it does not "leave" a trigger by falling asleep.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace castelli::physics {

inline bool isFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline btVector3 toBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const Pose& pose) {
    return btTransform(toBt(glm::normalize(pose.rotation)), toBt(pose.position));
}

/// Broadphase groups: who may form pairs with whom in the world step.
enum CollisionGroup : int {
    kGroupStatic = 1 << 0,
    kGroupDynamic = 1 << 1,
    kGroupKinematic = 1 << 2,
    kGroupCharacter = 1 << 3,
    kGroupTrigger = 1 << 4,
};

/// The Bullet world with its per-step walks over all objects narrowed to the objects that
/// can move: a maze of four hundred walls then steps as fast as an empty room.
class SceneDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Puts `object` on the list of objects whose AABB and kinematic state follow it.
    void addMover(btCollisionObject* object);
    /// Takes it off again (no-op if it is not there).
    void removeMover(btCollisionObject* object);

    void updateAabbs() override;

    /// One step of `dt`. With no dynamic body in the world nothing is integrated or solved, so
    /// the step only finds the contacts (the triggers' and the kinematic obstacles') and keeps
    /// the bodies' velocity and sleep as a full step would; the islands, a walk over every
    /// static collider, are left out.
    void stepOnce(btScalar dt);

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    std::vector<btCollisionObject*> movers_;
};

/// One slot of the id table.
struct Entry {
    ObjectKind kind = ObjectKind::None;
    std::uint32_t generation = 1;  ///< of the live object, or the next one when free
    int layer = kDefaultLayer;
    std::uint64_t userValue = 0;
    bool kinematic = false;                           ///< kinematic rigid body
    btTransform offset = btTransform::getIdentity();  ///< shape centre in the owner's frame
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::vector<float> meshVertices;  // storage the mesh interface points into
    std::vector<int> meshIndices;
};

struct PairKey {
    PhysicsId a;
    PhysicsId b;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SceneDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
    int characterCount = 0;
    /// Bumped whenever solid geometry appears or is moved by hand, so a character knows
    /// when it may have been overlapped without moving.
    std::uint64_t geometryStamp = 0;

    // Pairs touching after the last step (sorted) and the scratch lists of the next one;
    // kept as members so a step allocates nothing once they have grown.
    std::vector<PairKey> triggerPairs, collisionPairs;
    std::vector<PairKey> nextTriggerPairs, nextCollisionPairs;
    std::vector<ContactEvent> events;

    Impl();

    /// A new slot holding `object` (already configured), added to the Bullet world.
    PhysicsId add(Entry&& entry, int group, int mask);
    /// The live entry of `id`, or nullptr.
    Entry* find(PhysicsId id);
    const Entry* find(PhysicsId id) const;
    /// The entry of a Bullet object of this world (never null for objects we added).
    const Entry& entryOf(const btCollisionObject* object) const {
        return entries[static_cast<std::size_t>(object->getUserIndex())];
    }
    PhysicsId idOf(const btCollisionObject* object) const {
        const auto index = static_cast<std::uint32_t>(object->getUserIndex());
        return PhysicsId{index, entries[index].generation};
    }
    /// Whether a query with `filter` sees `object`.
    bool passes(const btCollisionObject* object, const QueryFilter& filter) const;
    /// Removes the slot's object from Bullet and frees the slot.
    void release(PhysicsId id);
    /// Collects the pairs touching now and turns their changes into events.
    void collectEvents();
};

/// Closest ray hit that honours a QueryFilter.
struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    FilteredRayCallback(const PhysicsWorld::Impl& impl, const QueryFilter& filter,
                        const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), impl(impl), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    const PhysicsWorld::Impl& impl;
    const QueryFilter& filter;
};

/// Closest sweep hit that honours a QueryFilter.
struct FilteredSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    FilteredSweepCallback(const PhysicsWorld::Impl& impl, const QueryFilter& filter,
                          const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(impl), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    const PhysicsWorld::Impl& impl;
    const QueryFilter& filter;
};

}  // namespace castelli::physics
