/*
 * Runs the rigid-body world behind PhysicsWorld on top of Bullet. Callers hold ids; an id resolves
 * through `find` to an entry that owns the Bullet object and its shape, and a stale id gives a
 * neutral answer or no effect. Definitions are cleaned of bad numbers, turned into Bullet objects
 * and registered through `Impl::add`, while `release` undoes that. `step` clears the events,
 * advances Bullet, refreshes bounding boxes and then compares the touching pairs with those of the
 * previous step to report enters and exits. Casts read the world as the last step or
 * `setTransform` left it.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace castelli::physics {

namespace {

constexpr float kMinHalfExtent = 0.0005f;  // a flat box still needs some thickness
constexpr float kBoxMargin = 0.04f;        // Bullet's default; shrunk for thin boxes

// The length test rejects a quaternion such as (0, 0, 0, 0), which is finite but describes no
// rotation. The quaternion need not be of unit length to pass.
bool isFinitePose(const Pose& pose) {
    const glm::quat& q = pose.rotation;
    return isFinite(pose.position) && std::isfinite(q.x) && std::isfinite(q.y) &&
           std::isfinite(q.z) && std::isfinite(q.w) && glm::dot(q, q) > 1e-12f;
}

/// A finite, positive size (content may hand us zero, negative or NaN sizes).
float sizeOrMinimum(float value, float minimum) {
    // The finite test has to come first, because std::max with a NaN as its first argument returns
    // the NaN. With a minimum of 0.0005, -2 becomes 2, while 0 and NaN become 0.0005.
    return std::isfinite(value) ? std::max(std::fabs(value), minimum) : minimum;
}

// Sizes are cleaned here and not in the Shape factories, so a Shape filled in by hand gets the
// same treatment.
std::unique_ptr<btCollisionShape> makeShape(const Shape& shape) {
    switch (shape.type) {
        case Shape::Type::Box: {
            const btVector3 half(sizeOrMinimum(shape.size.x * 0.5f, kMinHalfExtent),
                                 sizeOrMinimum(shape.size.y * 0.5f, kMinHalfExtent),
                                 sizeOrMinimum(shape.size.z * 0.5f, kMinHalfExtent));
            // With a thinnest half extent of 0.005 the margin becomes 0.0025 instead of 0.04. From
            // a half extent of 0.08 upwards the default applies. Changing the margin leaves the
            // outer size of the box as it was.
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; it must not exceed the thinnest half extent.
            box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.5f));
            return box;
        }
        case Shape::Type::Sphere:
            return std::make_unique<btSphereShape>(sizeOrMinimum(shape.radius, kMinHalfExtent));
        case Shape::Type::Capsule: {
            // Bullet wants the length of the cylinder between the caps, while Shape gives the
            // height end to end. Height 2 with radius 0.5 leaves a cylinder of 1. A height below
            // twice the radius is clamped to a cylinder of 0, which makes the capsule a sphere of
            // that radius.
            const float radius = sizeOrMinimum(shape.radius, kMinHalfExtent);
            const float cylinder =
                std::max(sizeOrMinimum(shape.height, 0.0f) - 2.0f * radius, 0.0f);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            // An axis other than 0 or 2 ends up here, so an out-of-range value gives an upright
            // capsule.
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    return nullptr;
}

// The shape's centre as a transform relative to its owner. Objects are placed at pose * offset,
// and `transform` multiplies by the inverse to get the owner's pose back. A non-finite centre
// counts as no offset.
btTransform offsetOf(const Shape& shape) {
    const glm::vec3 center = isFinite(shape.center) ? shape.center : glm::vec3(0.0f);
    return btTransform(btQuaternion::getIdentity(), toBt(center));
}

// A bad layer stops a build with asserts and falls back to the default layer in others. Stored
// unchecked, it would have a `layerBit` of 0 and no query could match it.
int checkedLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount && "layers are 0..31");
    return layer >= 0 && layer < kLayerCount ? layer : kDefaultLayer;
}

// Used at creation, where some pose is needed. `setTransform` instead ignores a bad pose, since
// the object already has a usable one.
Pose checkedPose(const Pose& pose) {
    if (isFinitePose(pose)) return pose;
    logWarning("PHYSICS", "non-finite pose replaced by the origin");
    return Pose{};
}

}  // namespace

// The three factories store sizes as given and leave the fields of the other shape types at their
// defaults.
Shape Shape::box(glm::vec3 size, glm::vec3 center) {
    Shape shape;
    shape.type = Type::Box;
    shape.size = size;
    shape.center = center;
    return shape;
}

Shape Shape::sphere(float radius, glm::vec3 center) {
    Shape shape;
    shape.type = Type::Sphere;
    shape.radius = radius;
    shape.center = center;
    return shape;
}

Shape Shape::capsule(float radius, float height, glm::vec3 center, int axis) {
    Shape shape;
    shape.type = Type::Capsule;
    shape.radius = radius;
    shape.height = height;
    shape.center = center;
    shape.axis = axis;
    return shape;
}

// ---- SceneDynamicsWorld ----

void SceneDynamicsWorld::addMover(btCollisionObject* object) {
    // A second call for the same object changes nothing, which `setTransform` relies on because it
    // registers the object on every move.
    if (std::find(movers_.begin(), movers_.end(), object) == movers_.end()) {
        movers_.push_back(object);
    }
}

// Fills the gap with the last element, so the order of the movers is not kept. An object that was
// never a mover is ignored, as happens when a collider that was never moved is released.
void SceneDynamicsWorld::removeMover(btCollisionObject* object) {
    const auto found = std::find(movers_.begin(), movers_.end(), object);
    if (found == movers_.end()) return;
    *found = movers_.back();
    movers_.pop_back();
}

// Replaces Bullet's pass over all collision objects, and the collision detection calls it too.
// Whatever changes its place must therefore be a mover, or its bounding box goes stale and
// contacts and casts miss it.
void SceneDynamicsWorld::updateAabbs() {
    for (btCollisionObject* object : movers_) {
        if (object->isActive()) updateSingleAabb(object);
    }
}

// Advances by exactly one step of `dt`. Without a dynamic body there is nothing to integrate or
// solve, so the short path keeps just what kinematic objects and triggers need: saved motion,
// contact detection and activation states.
void SceneDynamicsWorld::stepOnce(btScalar dt) {
    bool dynamic = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !dynamic; ++i) {
        dynamic = !m_nonStaticRigidBodies[i]->isStaticOrKinematicObject();
    }
    if (dynamic) {
        // maxSubSteps 0: exactly one step of dt, no interpolation.
        stepSimulation(dt, 0, dt);
        return;
    }
    // These two values are normally set inside stepSimulation, which this path does not call.
    m_localTime = dt;
    getSolverInfo().m_timeStep = dt;
    saveKinematicState(dt);
    performDiscreteCollisionDetection();
    btDiscreteDynamicsWorld::updateActivationState(dt);
}

void SceneDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : movers_) {
        // Upcast gives null for a collider moved by hand, since that is a plain collision object
        // without a velocity to save.
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) {
            body->saveKinematicState(timeStep);  // the velocity a moved kinematic body pushes with
        }
    }
}

// ---- Impl ----

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

// Takes ownership of a filled entry, puts it into a free or new slot and registers its object with
// Bullet. The last freed slot is reused first. The caller's entry is moved from, so afterwards the
// object has to be reached through the returned id.
PhysicsId PhysicsWorld::Impl::add(Entry&& entry, int group, int mask) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    Entry& slot = entries[index];
    // The slot's generation must be copied before the move overwrites it. Otherwise a reused slot
    // would lose the increment made by `release`, and old ids could match the new object.
    entry.generation = slot.generation;
    ++geometryStamp;
    slot = std::move(entry);
    // Bullet reports contacts and hits as object pointers; this index leads from such a pointer
    // back to the slot.
    slot.object->setUserIndex(static_cast<int>(index));
    // Rigid bodies need addRigidBody, which hands them the world's gravity and has them simulated.
    // A plain collision object is just detected.
    if (auto* body = btRigidBody::upcast(slot.object.get())) {
        world.addRigidBody(body, group, mask);
    } else {
        world.addCollisionObject(slot.object.get(), group, mask);
    }
    if (slot.kind == ObjectKind::Body || slot.kind == ObjectKind::Character) {
        world.addMover(slot.object.get());
    }
    return PhysicsId{index, slot.generation};
}

// Resolves an id to its live entry, or null for a null, out-of-range or outdated id. If slot 5 was
// released at generation 3 it now holds 4, so the old id {5, 3} fails even when the slot is
// occupied again.
Entry* PhysicsWorld::Impl::find(PhysicsId id) {
    if (id.isNull() || id.index >= entries.size()) return nullptr;
    Entry& entry = entries[id.index];
    return entry.kind != ObjectKind::None && entry.generation == id.generation ? &entry : nullptr;
}

const Entry* PhysicsWorld::Impl::find(PhysicsId id) const {
    return const_cast<Impl*>(this)->find(id);
}

// Decides whether a cast may hit `object`. With the default filter, layer 0 has bit 1 and passes,
// while layer 2 has bit 4, which the default mask leaves out. A null `ignore` skips nothing.
bool PhysicsWorld::Impl::passes(const btCollisionObject* object, const QueryFilter& filter) const {
    const Entry& entry = entryOf(object);
    if (entry.kind == ObjectKind::Trigger && !filter.hitTriggers) return false;
    if ((layerBit(entry.layer) & filter.layers) == 0) return false;
    return !(idOf(object) == filter.ignore);
}

// Expects a live id; callers check it first. The object must leave the mover list and the Bullet
// world before the entry is reset, because the reset destroys it and both hold plain pointers.
void PhysicsWorld::Impl::release(PhysicsId id) {
    Entry& entry = entries[id.index];
    world.removeMover(entry.object.get());
    world.removeCollisionObject(entry.object.get());
    // Forgetting the pairs means that destroying an object produces no exit event for what it
    // touched. Events already listed stay until the next step and may then name an id that is no
    // longer valid.
    const auto involves = [id](const PairKey& pair) { return pair.a == id || pair.b == id; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(collisionPairs, involves);
    const std::uint32_t next = entry.generation + 1;
    entry = Entry{};
    // Generation 0 marks the null id, so a counter that wraps around continues at 1.
    entry.generation = next == 0 ? 1 : next;
    freeSlots.push_back(id.index);
}

// Builds the sorted lists of pairs touching now, compares them with the lists kept from the
// previous step, appends the differences to `events` and keeps the new lists for next time.
void PhysicsWorld::Impl::collectEvents() {
    nextTriggerPairs.clear();
    nextCollisionPairs.clear();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even when the shapes do not
        // touch.
        if (points == 0) continue;
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        const bool firstIsTrigger = entryOf(first).kind == ObjectKind::Trigger;
        const bool secondIsTrigger = entryOf(second).kind == ObjectKind::Trigger;
        if (firstIsTrigger || secondIsTrigger) {
            // Two triggers do not report each other. One of them would otherwise have to stand in
            // as the body inside.
            if (firstIsTrigger && secondIsTrigger) continue;
            // Points within the contact threshold but outside the volume do not count.
            bool inside = false;
            for (int p = 0; p < points && !inside; ++p) {
                inside = manifold->getContactPoint(p).getDistance() <= 0.0f;
            }
            if (!inside) continue;
            if (firstIsTrigger) {
                nextTriggerPairs.push_back({idOf(first), idOf(second)});
            } else {
                nextTriggerPairs.push_back({idOf(second), idOf(first)});
            }
        } else {
            PhysicsId a = idOf(first);
            PhysicsId b = idOf(second);
            // Bullet may give the two objects in either order. Ordering the ids makes the same
            // contact the same pair in every step; otherwise a swap would look like an exit and an
            // enter.
            if (b < a) std::swap(a, b);
            nextCollisionPairs.push_back({a, b});
        }
    }

    // The comparison below walks both lists in step and depends on them being sorted and free of
    // duplicates.
    const auto settle = [](std::vector<PairKey>& pairs) {
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    };
    settle(nextTriggerPairs);
    settle(nextCollisionPairs);

    // Exits of a group come before its enters, so leaving one carrier for another in the
    // same step ends on the new one.
    const auto report = [this](const std::vector<PairKey>& before, const std::vector<PairKey>& now,
                               ContactEventType exitType, ContactEventType enterType) {
        // Two passes over the sorted lists. With before = {A, B, D} and now = {B, C}, the first
        // pass reports the exits of A and D, and the second finds B in both lists and reports the
        // enter of C.
        std::size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i] < now[j])) {
                events.push_back({exitType, before[i].a, before[i].b});
                ++i;
            } else if (i == before.size() || now[j] < before[i]) {
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        for (i = 0, j = 0; j < now.size(); ++j) {
            while (i < before.size() && before[i] < now[j]) ++i;
            if (i == before.size() || !(before[i] == now[j])) {
                events.push_back({enterType, now[j].a, now[j].b});
            }
        }
    };
    report(triggerPairs, nextTriggerPairs, ContactEventType::TriggerExit,
           ContactEventType::TriggerEnter);
    report(collisionPairs, nextCollisionPairs, ContactEventType::CollisionExit,
           ContactEventType::CollisionEnter);
    // The current pairs become the baseline for the next step. The old lists are kept as buffers
    // and cleared at the next call.
    triggerPairs.swap(nextTriggerPairs);
    collisionPairs.swap(nextCollisionPairs);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    assert(impl_->characterCount == 0 && "destroy every CharacterBody before its world");
    // Objects are taken out of the Bullet world while they still exist, since the entries own them
    // and the world holds plain pointers. Free slots have no object.
    for (Entry& entry : impl_->entries) {
        if (entry.object) impl_->world.removeCollisionObject(entry.object.get());
    }
}

PhysicsId PhysicsWorld::createCollider(const ColliderDef& def) {
    Entry entry;
    entry.kind = def.isTrigger ? ObjectKind::Trigger : ObjectKind::Collider;
    entry.layer = checkedLayer(def.layer);
    entry.userValue = def.userValue;
    entry.offset = offsetOf(def.shape);
    entry.shape = makeShape(def.shape);
    entry.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry.object;
    object.setCollisionShape(entry.shape.get());
    // Bullet's transform is that of the shape's centre, not of the owner. An unrotated pose at
    // (10, 0, 0) with centre (0, 1, 0) puts the object at (10, 1, 0).
    object.setWorldTransform(toBt(checkedPose(def.pose)) * entry.offset);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still detected, which `collectEvents` needs, but the solver does not push
    // anything apart because of them.
    if (def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Bullet skips pairs in which both objects sleep, so a resting collider costs no contact work
    // until something awake comes near.
    object.setActivationState(ISLAND_SLEEPING);
    if (def.isTrigger) {
        return impl_->add(std::move(entry), kGroupTrigger,
                          kGroupDynamic | kGroupKinematic | kGroupCharacter);
    }
    // Static colliders pair with dynamic bodies alone. A kinematic body therefore passes through
    // them and raises no collision event with them.
    return impl_->add(std::move(entry), kGroupStatic, kGroupDynamic);
}

PhysicsId PhysicsWorld::createMeshCollider(const MeshColliderDef& def) {
    Entry entry;
    entry.kind = ObjectKind::Collider;
    entry.layer = checkedLayer(def.layer);
    entry.userValue = def.userValue;

    std::size_t dropped = 0;
    for (const glm::vec3& v : def.vertices) {
        // Non-finite vertices are copied too, because dropping one would shift the indices after
        // it. The triangles that use them are left out below.
        entry.meshVertices.insert(entry.meshVertices.end(), {v.x, v.y, v.z});
    }
    const std::size_t vertexCount = def.vertices.size();
    // Seven indices give triangles at 0 and 3. At 6 the test 8 < 7 fails, and the remaining index
    // is counted as stray in the warning.
    for (std::size_t t = 0; t + 2 < def.indices.size(); t += 3) {
        const std::uint32_t a = def.indices[t], b = def.indices[t + 1], c = def.indices[t + 2];
        // The range tests come first so that the finite tests never read past the vertices.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount ||
            !isFinite(def.vertices[a]) || !isFinite(def.vertices[b]) ||
            !isFinite(def.vertices[c])) {
            ++dropped;
            continue;
        }
        entry.meshIndices.insert(entry.meshIndices.end(),
                                 {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (dropped > 0 || def.indices.size() % 3 != 0) {
        logWarning("PHYSICS", "mesh collider: dropped " + std::to_string(dropped) +
                                  " bad triangle(s) and " + std::to_string(def.indices.size() % 3) +
                                  " stray index(es)");
    }
    if (entry.meshIndices.empty()) {
        logWarning("PHYSICS", "mesh collider has no usable triangle; not created");
        return PhysicsId{};
    }

    // Bullet keeps pointers into these two arrays and does not copy them. They must not be changed
    // while the shape exists. Moving the entry into its slot is fine, because a moved vector keeps
    // its buffer.
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(entry.meshIndices.size() / 3), entry.meshIndices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(vertexCount), entry.meshVertices.data(),
        static_cast<int>(3 * sizeof(float)));
    entry.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape refers to this mesh, so the entry has to own it for as long as the shape lives.
    entry.mesh = std::move(mesh);
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setWorldTransform(toBt(checkedPose(def.pose)));
    entry.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    entry.object->setActivationState(ISLAND_SLEEPING);
    return impl_->add(std::move(entry), kGroupStatic, kGroupDynamic);
}

PhysicsId PhysicsWorld::createBody(const BodyDef& def) {
    Entry entry;
    entry.kind = ObjectKind::Body;
    entry.layer = checkedLayer(def.layer);
    entry.userValue = def.userValue;
    entry.kinematic = def.isKinematic;
    entry.offset = offsetOf(def.shape);
    entry.shape = makeShape(def.shape);

    // Bullet treats mass 0 as immovable. A dynamic body given 0 or NaN therefore gets 0.0001 and
    // stays dynamic, while a kinematic one gets 0 on purpose.
    const float mass = def.isKinematic ? 0.0f : sizeOrMinimum(def.mass, 1e-4f);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) entry.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
    // The body's origin is its centre of mass, so the mass sits at the shape's centre even when
    // that is offset from the owner.
    info.m_startWorldTransform = toBt(checkedPose(def.pose)) * entry.offset;
    info.m_friction = def.friction;
    auto body = std::make_unique<btRigidBody>(info);

    if (def.isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        if (isFinite(def.linearVelocity)) body->setLinearVelocity(toBt(def.linearVelocity));
        // Must be set before the body is added, because addRigidBody gives the world's gravity to
        // a dynamic body without this flag.
        if (!def.useGravity) {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        // Swept contacts for fast small bodies, so a kicked box does not pass through a wall.
        btVector3 center;
        btScalar boundingRadius;
        entry.shape->getBoundingSphere(center, boundingRadius);
        // Sweeping starts when one step moves the body farther than the threshold. A cube of size
        // 1 has a bounding radius of about 0.87, giving a threshold of 0.43 and a swept sphere of
        // 0.35, which fits inside its half extent of 0.5.
        body->setCcdMotionThreshold(boundingRadius * 0.5f);
        body->setCcdSweptSphereRadius(boundingRadius * 0.4f);
    }
    entry.object = std::move(body);
    if (def.isKinematic) {
        const PhysicsId id =
            impl_->add(std::move(entry), kGroupKinematic, kGroupDynamic | kGroupTrigger);
        // With mass 0 the body also carries Bullet's static flag, and addRigidBody puts such
        // bodies to sleep. Asleep, it would be skipped by `saveKinematicState` and `updateAabbs`,
        // so it would push nothing. `entry` has been moved from, hence the lookup by index.
        impl_->entries[id.index].object->forceActivationState(DISABLE_DEACTIVATION);
        return id;
    }
    return impl_->add(
        std::move(entry), kGroupDynamic,
        kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupCharacter | kGroupTrigger);
}

// Destroying a null or stale id does nothing, so a second call with the same id is harmless.
// Characters are refused because their CharacterBody controls their lifetime.
void PhysicsWorld::destroy(PhysicsId id) {
    const Entry* entry = impl_->find(id);
    if (!entry) return;
    if (entry->kind == ObjectKind::Character) {
        assert(false && "a character is removed by destroying its CharacterBody");
        return;
    }
    impl_->release(id);
}

bool PhysicsWorld::isValid(PhysicsId id) const {
    return impl_->find(id) != nullptr;
}

ObjectKind PhysicsWorld::kind(PhysicsId id) const {
    const Entry* entry = impl_->find(id);
    return entry ? entry->kind : ObjectKind::None;
}

std::uint64_t PhysicsWorld::userValue(PhysicsId id) const {
    const Entry* entry = impl_->find(id);
    return entry ? entry->userValue : 0;
}

int PhysicsWorld::layer(PhysicsId id) const {
    const Entry* entry = impl_->find(id);
    return entry ? entry->layer : kDefaultLayer;
}

// The layer matters to query filters. The Bullet group and mask chosen at creation stay as they
// are, so contacts between objects do not change.
void PhysicsWorld::setLayer(PhysicsId id, int layer) {
    if (Entry* entry = impl_->find(id)) entry->layer = checkedLayer(layer);
}

Pose PhysicsWorld::transform(PhysicsId id) const {
    const Entry* entry = impl_->find(id);
    if (!entry) return Pose{};
    // Undoes the placement at creation: an object at (10, 1, 0) with offset (0, 1, 0) belongs to
    // an owner at (10, 0, 0).
    const btTransform owner = entry->object->getWorldTransform() * entry->offset.inverse();
    return Pose{toGlm(owner.getOrigin()), toGlm(owner.getRotation())};
}

void PhysicsWorld::setTransform(PhysicsId id, const Pose& pose) {
    Entry* entry = impl_->find(id);
    if (!entry) return;
    if (!isFinitePose(pose)) {
        logWarning("PHYSICS", "setTransform with a non-finite pose ignored");
        return;
    }
    btCollisionObject& object = *entry->object;
    const btTransform placed = toBt(pose) * entry->offset;
    switch (entry->kind) {
        case ObjectKind::Collider:
            // Once moved, a collider is a kinematic obstacle: awake, so it wakes what it
            // touches and keeps its pairs current.
            if (!object.isKinematicObject()) {
                object.setCollisionFlags(
                    (object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT);
                object.forceActivationState(DISABLE_DEACTIVATION);
            }
            object.setWorldTransform(placed);
            break;
        case ObjectKind::Trigger:
            // A trigger starts asleep; once moved it has to stay awake for its bounding box and
            // pairs to be kept current.
            object.forceActivationState(DISABLE_DEACTIVATION);
            object.setWorldTransform(placed);
            break;
        case ObjectKind::Body:
            // Kinematic: the step derives the body's velocity from the last saved pose.
            object.setWorldTransform(placed);
            // A kinematic body moved by 0.1 before a step of 0.02 pushes with 5 units per second.
            // For a dynamic body the saved pose is set as well, so the jump does not count as
            // motion; its velocity is kept, and it is woken.
            if (!entry->kinematic) {
                object.setInterpolationWorldTransform(placed);
                object.activate(true);
            }
            break;
        case ObjectKind::Character:
        case ObjectKind::None:
            assert(false && "a character is placed with CharacterBody::setPosition");
            return;
    }
    // Refreshed at once, so a cast made before the next step already finds the object in its new
    // place.
    impl_->world.updateSingleAabb(&object);
    // Colliders and triggers become movers with their first move; bodies have been movers since
    // they were added.
    impl_->world.addMover(&object);
    ++impl_->geometryStamp;
}

bool PhysicsWorld::isKinematic(PhysicsId id) const {
    const Entry* entry = impl_->find(id);
    return entry && entry->kind == ObjectKind::Body && entry->kinematic;
}

// For a kinematic body this is the velocity derived in the last step, not one that a caller has
// set.
glm::vec3 PhysicsWorld::linearVelocity(PhysicsId id) const {
    const Entry* entry = impl_->find(id);
    if (!entry || entry->kind != ObjectKind::Body) return glm::vec3(0.0f);
    return toGlm(static_cast<const btRigidBody*>(entry->object.get())->getLinearVelocity());
}

void PhysicsWorld::setLinearVelocity(PhysicsId id, glm::vec3 velocity) {
    Entry* entry = impl_->find(id);
    if (!entry || entry->kind != ObjectKind::Body || entry->kinematic || !isFinite(velocity))
        return;
    auto* body = static_cast<btRigidBody*>(entry->object.get());
    body->setLinearVelocity(toBt(velocity));
    // A sleeping body is not integrated, so without this the new velocity would have no effect.
    body->activate(true);
}

void PhysicsWorld::applyImpulse(PhysicsId id, glm::vec3 impulse, glm::vec3 worldPoint) {
    Entry* entry = impl_->find(id);
    if (!entry || entry->kind != ObjectKind::Body || entry->kinematic) return;
    if (!isFinite(impulse) || !isFinite(worldPoint)) return;
    auto* body = static_cast<btRigidBody*>(entry->object.get());
    body->activate(true);
    // Bullet expects the point relative to the centre of mass. For a body centred at (0, 1, 0),
    // the world point (0, 2, 0) becomes (0, 1, 0), and a sideways impulse there also makes it
    // turn.
    body->applyImpulse(toBt(impulse), toBt(worldPoint) - body->getCenterOfMassPosition());
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    if (!isFinite(gravity)) return;
    impl_->world.setGravity(toBt(gravity));
    for (Entry& entry : impl_->entries) {
        if (entry.kind == ObjectKind::Body && !entry.kinematic) entry.object->activate(true);
    }
}

void PhysicsWorld::step(float dt) {
    // Cleared before `dt` is checked, so a rejected step leaves no old events to be handled twice.
    impl_->events.clear();
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    impl_->world.stepOnce(dt);
    // Queries between steps (the character's sweeps) must see where bodies are now.
    impl_->world.updateAabbs();
    impl_->collectEvents();
}

// The span views the world's own list, which the next `step` clears and refills; copy events that
// are needed longer.
std::span<const ContactEvent> PhysicsWorld::events() const {
    return impl_->events;
}

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, const QueryFilter& filter) const {
    const float length = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !isFinite(origin) || !isFinite(direction) ||
        !std::isfinite(maxDistance)) {
        return std::nullopt;
    }
    // Normalised so that `maxDistance` is in world units whatever the length of `direction`: (0,
    // -2, 0) with 10 ends 10 units below the origin.
    const glm::vec3 dir = direction / length;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    FilteredRayCallback callback(*impl_, filter, from, to);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    // The hit fraction runs from 0 at the origin to 1 at the end of the ray, so 0.25 of a ray of
    // 10 is a distance of 2.5.
    return RayHit{impl_->idOf(callback.m_collisionObject), toGlm(callback.m_hitPointWorld),
                  glm::normalize(toGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * maxDistance};
}

std::optional<RayHit> PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, const QueryFilter& filter) const {
    const float length = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !isFinite(origin) || !isFinite(direction) ||
        !std::isfinite(maxDistance) || !std::isfinite(radius)) {
        return std::nullopt;
    }
    // A sphere of zero or negative radius is cast as a ray.
    if (!(radius > 0.0f)) return rayCast(origin, direction, maxDistance, filter);
    const glm::vec3 dir = direction / length;
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
    btSphereShape sphere(radius);
    FilteredSweepCallback callback(*impl_, filter, from.getOrigin(), to.getOrigin());
    impl_->world.convexSweepTest(&sphere, from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    // The distance is how far the sphere's centre travels, not how far away the contact point is.
    // A sphere of radius 0.5 starting 2 above a floor reports about 1.5.
    return RayHit{impl_->idOf(callback.m_hitCollisionObject), toGlm(callback.m_hitPointWorld),
                  glm::normalize(toGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * maxDistance};
}

glm::vec3 PhysicsWorld::sphereCastDownNormal(glm::vec3 origin, float radius, float maxDistance,
                                             const QueryFilter& filter) const {
    const auto hit = sphereCast(origin, radius, glm::vec3(0.0f, -1.0f, 0.0f), maxDistance, filter);
    // A zero vector stands for no hit or rejected arguments. It cannot be mistaken for a hit,
    // whose normal has length 1.
    return hit ? hit->normal : glm::vec3(0.0f);
}

}  // namespace castelli::physics
