#include "platform/physics/CharacterBody.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

// How a move works.
//
// The swept shape is the capsule grown by the skin width. Bullet's convex sweep stops it
// where the grown capsule meets a surface, and a sweep that starts touching a surface only
// blocks motion into it, so the real capsule rests one skin away from what it leans on and
// a tiny push towards the floor still registers as a hit (that is what keeps a standing
// body grounded).
//
// A move runs in three passes: up (the rising part of the displacement), across (the
// horizontal part) and down (the falling part). Each pass is a slide: sweep, stop short of
// the hit, clip the rest against every plane touched so far (sliding along the crease of
// two, stopping in the corner of three) and sweep again, at most five times. Splitting the
// passes keeps gravity from sliding a body down a slope it may stand on: the down pass
// stops on walkable ground and slides only down faces steeper than the slope limit. Across,
// a face steeper than the limit is a vertical wall whenever sliding along it would lift the
// body.
//
// The round bottom of the capsule meets the rim of a ledge with a tilted normal that looks
// like a steep slope. A short ray just past the contact tells the two apart: the top of a
// ledge is walkable ground to stand on, a steep slope is not.
//
// When a grounded move is held back by a wall or a steep face, it is tried a second way:
// up by the step offset, across, and down again. That wins only if it lands on walkable
// ground no higher than the step offset above the start and gets farther.

namespace castelli::physics {

namespace {

constexpr int kMaxSlideIterations = 5;
constexpr int kMaxPlanes = kMaxSlideIterations;
constexpr int kMaxDepenetrationIterations = 4;
constexpr float kContactOffset = 0.001f;    // a sweep stops this much short of its hit
constexpr float kMinMove = 1e-5f;           // shorter remainders are dropped
constexpr float kPenetrationSlop = 0.002f;  // overlaps shallower than this are left alone
constexpr float kSideNormalY = 0.01f;       // flatter normals touch the sides
// A contact this far round the capsule's bottom (about 73 degrees from straight down) or
// farther touches its side, not its foot: an edge there is never ground to stand on, even
// when the top beyond the edge is walkable (a body pressed against a bench's rim would stay
// perched on it).
constexpr float kFootNormalY = 0.3f;
constexpr float kProbeInset = 0.02f;  // the ledge probe starts this far past the rim
constexpr float kProbeHeight = 0.1f;  // and this far above it
constexpr float kBumpHeight = 0.05f;  // a walking move rises this much over a rim

constexpr float kFaceSnapCos = 0.996f;  // within about 5 degrees of a box face

/// GJK normals against long boxes drift by a degree or two, and a long slide turns that
/// into a few centimetres of penetration; a contact that is nearly a face's normal is one.
glm::vec3 snapToBoxFace(glm::vec3 normal, const btCollisionObject& object) {
    if (object.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return normal;
    const btMatrix3x3& basis = object.getWorldTransform().getBasis();
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 face = toGlm(basis.getColumn(axis));
        const float along = glm::dot(normal, face);
        if (std::fabs(along) > kFaceSnapCos) return along > 0.0f ? face : -face;
    }
    return normal;
}

glm::vec3 clipToPlane(glm::vec3 v, glm::vec3 normal) {
    return v - normal * glm::dot(v, normal);
}

glm::vec3 horizontal(glm::vec3 v) {
    return glm::vec3(v.x, 0.0f, v.z);
}

float positiveOr(float value, float fallback) {
    return std::isfinite(value) && value > 0.0f ? value : fallback;
}

/// Clips `v` so that it moves into none of `planes` (after Quake's slide move).
glm::vec3 clipToPlanes(glm::vec3 v, const glm::vec3* planes, int count) {
    for (int i = 0; i < count; ++i) {
        if (glm::dot(v, planes[i]) >= 0.0f) continue;
        glm::vec3 clipped = clipToPlane(v, planes[i]);
        for (int j = 0; j < count; ++j) {
            if (j == i || glm::dot(clipped, planes[j]) >= 0.0f) continue;
            clipped = clipToPlane(clipped, planes[j]);
            if (glm::dot(clipped, planes[i]) >= 0.0f) continue;
            // Into both: slide along their crease, or stop if a third plane is in the way.
            glm::vec3 crease = glm::cross(planes[i], planes[j]);
            const float length = glm::length(crease);
            if (length < 1e-6f) return glm::vec3(0.0f);
            crease /= length;
            clipped = crease * glm::dot(crease, v);
            for (int k = 0; k < count; ++k) {
                if (k != i && k != j && glm::dot(clipped, planes[k]) < 0.0f) return glm::vec3(0.0f);
            }
        }
        return clipped;
    }
    return v;
}

/// The deepest overlap of the probe with solid, non-dynamic objects.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    DeepestContact(const PhysicsWorld::Impl& impl, const btCollisionObject* probe)
        : impl(impl), probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry& entry = impl.entryOf(object);
        // Dynamic bodies are pushed out of the capsule by the solver, not the reverse, and
        // characters only block each other's sweeps.
        return entry.kind == ObjectKind::Collider ||
               (entry.kind == ObjectKind::Body && entry.kinematic);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            // The normal points from the second object towards the first.
            const glm::vec3 normal = toGlm(point.m_normalWorldOnB);
            push = first->getCollisionObject() == probe ? normal : -normal;
        }
        return 0.0f;
    }

    const PhysicsWorld::Impl& impl;
    const btCollisionObject* probe;
    float depth = 0.0f;
    glm::vec3 push{0.0f};
};

}  // namespace

struct CharacterBody::Impl {
    struct Sweep {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        const btCollisionObject* object = nullptr;
    };

    enum class Pass { Up, Across, Down };

    /// One way of carrying out a move.
    struct Attempt {
        std::vector<CharacterHit>* hits;
        CollisionFlags flags = CollisionFlags::None;
        bool heldBySteep = false;  // a wall or a too-steep face stopped part of the motion
        Sweep holding{};           // the first such hit
        bool mayBump = false;      // a later down pass settles a rise over a rim
        float bumped = 0.0f;       // how far the across pass rose
    };

    Impl(PhysicsWorld& publicWorld, PhysicsWorld::Impl& world, const CharacterDef& def);

    glm::vec3 capsuleCentre() const { return position + centerOffset; }
    Sweep sweep(glm::vec3 from, glm::vec3 to) const;
    void record(Attempt& attempt, const Sweep& sweep, glm::vec3 direction, float length) const;
    bool restsOnWalkable(const Sweep& hit) const;
    bool mayStepOnto(const Sweep& hit, float bottom) const;
    glm::vec3 slidingNormal(glm::vec3 normal, glm::vec3 remaining) const;
    glm::vec3 slide(glm::vec3 centre, glm::vec3 displacement, Pass pass, Attempt& attempt) const;
    glm::vec3 movePlain(glm::vec3 start, glm::vec3 displacement, Attempt& attempt) const;
    bool moveStepping(glm::vec3 start, glm::vec3 displacement, Attempt& attempt,
                      glm::vec3& end) const;
    glm::vec3 depenetrate(glm::vec3 centre);
    void place();

    PhysicsWorld& publicWorld;
    PhysicsWorld::Impl& world;
    PhysicsId id;
    QueryFilter sweepFilter;

    float radius;
    float height;
    glm::vec3 centerOffset;
    float skinWidth;
    float stepOffset;
    float slopeLimitDegrees;
    float minWalkableNormalY;

    glm::vec3 position;
    bool overlapsChecked = false;  // since the last teleport or change of the world
    std::uint64_t checkedStamp = 0;
    CollisionFlags flags = CollisionFlags::None;
    glm::vec3 velocity{0.0f};
    std::vector<CharacterHit> hits;
    std::vector<CharacterHit> stepHits;

    btCapsuleShape sweepShape;  // the capsule grown by the skin
    btCollisionObject probe;    // carries sweepShape for overlap tests; not in the world
};

CharacterBody::Impl::Impl(PhysicsWorld& publicWorld, PhysicsWorld::Impl& world,
                          const CharacterDef& def)
    : publicWorld(publicWorld),
      world(world),
      radius(positiveOr(def.radius, 0.5f)),
      height(std::max(positiveOr(def.height, 2.0f), 2.0f * radius)),
      centerOffset(isFinite(def.center) ? def.center : glm::vec3(0.0f)),
      skinWidth(std::isfinite(def.skinWidth) ? std::max(def.skinWidth, 0.0f) : 0.02f),
      stepOffset(std::isfinite(def.stepOffset) ? std::max(def.stepOffset, 0.0f) : 0.3f),
      slopeLimitDegrees(std::isfinite(def.slopeLimitDegrees)
                            ? std::clamp(def.slopeLimitDegrees, 0.0f, 90.0f)
                            : 45.0f),
      minWalkableNormalY(std::cos(glm::radians(slopeLimitDegrees))),
      position(isFinite(def.position) ? def.position : glm::vec3(0.0f)),
      sweepShape(radius + skinWidth, height - 2.0f * radius) {
    probe.setCollisionShape(&sweepShape);

    Entry entry;
    entry.kind = ObjectKind::Character;
    entry.layer = def.layer >= 0 && def.layer < kLayerCount ? def.layer : kDefaultLayer;
    entry.userValue = def.userValue;
    entry.shape = std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius);
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    entry.object->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), toBt(capsuleCentre())));
    id = world.add(std::move(entry), kGroupCharacter, kGroupDynamic | kGroupTrigger);
    world.entries[id.index].object->forceActivationState(DISABLE_DEACTIVATION);
    ++world.characterCount;
    sweepFilter = QueryFilter{kAllLayers, false, id};
    hits.reserve(8);
    stepHits.reserve(8);
}

CharacterBody::Impl::Sweep CharacterBody::Impl::sweep(glm::vec3 from, glm::vec3 to) const {
    const btTransform start(btQuaternion::getIdentity(), toBt(from));
    const btTransform end(btQuaternion::getIdentity(), toBt(to));
    FilteredSweepCallback callback(world, sweepFilter, start.getOrigin(), end.getOrigin());
    world.world.convexSweepTest(&sweepShape, start, end, callback, 0.0f);
    Sweep result;
    if (callback.hasHit()) {
        result.hit = true;
        result.fraction = callback.m_closestHitFraction;
        result.point = toGlm(callback.m_hitPointWorld);
        result.object = callback.m_hitCollisionObject;
        result.normal =
            snapToBoxFace(glm::normalize(toGlm(callback.m_hitNormalWorld)), *result.object);
    }
    return result;
}

void CharacterBody::Impl::record(Attempt& attempt, const Sweep& hit, glm::vec3 direction,
                                 float length) const {
    if (hit.normal.y > kFootNormalY) {
        attempt.flags |= CollisionFlags::Below;
    } else if (hit.normal.y < -kSideNormalY) {
        attempt.flags |= CollisionFlags::Above;
    } else {
        attempt.flags |= CollisionFlags::Sides;
    }
    const PhysicsId touched = world.idOf(hit.object);
    for (const CharacterHit& known : *attempt.hits) {
        if (known.id == touched) return;
    }
    attempt.hits->push_back(CharacterHit{touched, hit.point, hit.normal, direction, length});
}

bool CharacterBody::Impl::restsOnWalkable(const Sweep& hit) const {
    if (hit.normal.y >= minWalkableNormalY) return true;
    if (hit.normal.y <= kFootNormalY) return false;
    // A tilted contact: look at the surface just past it.
    const glm::vec3 inward = -glm::normalize(horizontal(hit.normal));
    const glm::vec3 origin = hit.point + inward * kProbeInset + glm::vec3(0.0f, kProbeHeight, 0.0f);
    const auto ground =
        publicWorld.rayCast(origin, glm::vec3(0.0f, -1.0f, 0.0f), 2.0f * kProbeHeight, sweepFilter);
    return ground && ground->normal.y >= minWalkableNormalY;
}

bool CharacterBody::Impl::mayStepOnto(const Sweep& hit, float bottom) const {
    // Look down just past the contact from the step height: the top of a low ledge is
    // there; from inside a taller obstacle the ray sees nothing.
    const glm::vec3 flat = horizontal(hit.normal);
    const float length = glm::length(flat);
    glm::vec3 origin = hit.point - (length > 1e-6f ? flat / length : glm::vec3(0.0f)) * kProbeInset;
    origin.y = bottom + stepOffset + kContactOffset;
    const auto top = publicWorld.rayCast(origin, glm::vec3(0.0f, -1.0f, 0.0f),
                                         stepOffset + 2.0f * kContactOffset, sweepFilter);
    return top && top->normal.y >= minWalkableNormalY;
}

glm::vec3 CharacterBody::Impl::slidingNormal(glm::vec3 normal, glm::vec3 remaining) const {
    if (normal.y <= kSideNormalY || normal.y >= minWalkableNormalY) return normal;
    // Too steep to walk: if sliding along it would lift the body, it is a wall.
    const glm::vec3 along = clipToPlane(remaining, normal);
    if (along.y <= std::max(remaining.y, 0.0f) + 1e-7f) return normal;
    const glm::vec3 flat = horizontal(normal);
    const float length = glm::length(flat);
    return length > 1e-6f ? flat / length : normal;
}

glm::vec3 CharacterBody::Impl::slide(glm::vec3 centre, glm::vec3 displacement, Pass pass,
                                     Attempt& attempt) const {
    glm::vec3 planes[kMaxPlanes];
    int planeCount = 0;
    glm::vec3 remaining = displacement;
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        const float length = glm::length(remaining);
        if (length < kMinMove) break;
        const Sweep hit = sweep(centre, centre + remaining);
        if (!hit.hit) {
            centre += remaining;
            break;
        }
        const glm::vec3 direction = remaining / length;
        const float travel = std::max(hit.fraction * length - kContactOffset, 0.0f);
        centre += direction * travel;
        record(attempt, hit, direction, length);
        remaining -= direction * travel;

        glm::vec3 normal = hit.normal;
        if (pass == Pass::Across && attempt.mayBump && attempt.bumped == 0.0f &&
            hit.normal.y >= minWalkableNormalY) {
            // Ground met while walking across it: the rim of the next floor tile, where the
            // capsule sits a hair low between two rounded box edges. Rise over it once and
            // go on; the down pass puts the body back on the floor.
            const Sweep up = sweep(centre, centre + glm::vec3(0.0f, kBumpHeight, 0.0f));
            const float rise =
                up.hit ? std::max(up.fraction * kBumpHeight - kContactOffset, 0.0f) : kBumpHeight;
            if (rise > 0.0f) {
                centre.y += rise;
                attempt.bumped = rise;
                continue;
            }
        }
        if (pass == Pass::Down) {
            if (restsOnWalkable(hit)) break;  // landed
        } else if (pass == Pass::Across) {
            normal = slidingNormal(hit.normal, remaining);
            if (normal.y < minWalkableNormalY && normal.y >= -kSideNormalY &&
                !attempt.heldBySteep) {
                attempt.heldBySteep = true;
                attempt.holding = hit;
            }
        }
        bool known = false;
        for (int i = 0; i < planeCount && !known; ++i) known = glm::dot(planes[i], normal) > 0.999f;
        if (!known) {
            if (planeCount == kMaxPlanes) break;
            planes[planeCount++] = normal;
        }
        remaining = clipToPlanes(remaining, planes, planeCount);
        // Never turn back against the intended motion (it makes bodies shiver in corners).
        if (glm::dot(remaining, displacement) <= 0.0f) break;
    }
    return centre;
}

glm::vec3 CharacterBody::Impl::movePlain(glm::vec3 start, glm::vec3 displacement,
                                         Attempt& attempt) const {
    glm::vec3 centre = start;
    if (displacement.y > 0.0f) {
        centre = slide(centre, glm::vec3(0.0f, displacement.y, 0.0f), Pass::Up, attempt);
    }
    attempt.mayBump = displacement.y < 0.0f;
    centre = slide(centre, horizontal(displacement), Pass::Across, attempt);
    if (displacement.y < 0.0f) {
        centre = slide(centre, glm::vec3(0.0f, displacement.y - attempt.bumped, 0.0f), Pass::Down,
                       attempt);
    }
    return centre;
}

bool CharacterBody::Impl::moveStepping(glm::vec3 start, glm::vec3 displacement, Attempt& attempt,
                                       glm::vec3& end) const {
    const Sweep up = sweep(start, start + glm::vec3(0.0f, stepOffset, 0.0f));
    const float climbed =
        up.hit ? std::max(up.fraction * stepOffset - kContactOffset, 0.0f) : stepOffset;
    if (climbed < kContactOffset) return false;

    glm::vec3 centre = slide(start + glm::vec3(0.0f, climbed, 0.0f), horizontal(displacement),
                             Pass::Across, attempt);

    const float drop = climbed + std::max(-displacement.y, 0.0f);
    const Sweep down = sweep(centre, centre - glm::vec3(0.0f, drop, 0.0f));
    if (!down.hit) return false;
    const float bottom = start.y - 0.5f * height;
    if (down.point.y > bottom + stepOffset + kContactOffset || !restsOnWalkable(down)) return false;
    centre.y -= std::max(down.fraction * drop - kContactOffset, 0.0f);
    record(attempt, down, glm::vec3(0.0f, -1.0f, 0.0f), drop);
    end = centre;
    return true;
}

glm::vec3 CharacterBody::Impl::depenetrate(glm::vec3 centre) {
    for (int iteration = 0; iteration < kMaxDepenetrationIterations; ++iteration) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
        DeepestContact contact(world, &probe);
        world.world.contactTest(&probe, contact);
        if (contact.depth > -kPenetrationSlop) break;
        centre += contact.push * (kContactOffset - contact.depth);
    }
    return centre;
}

void CharacterBody::Impl::place() {
    btCollisionObject& object = *world.entries[id.index].object;
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(capsuleCentre())));
    world.world.updateSingleAabb(&object);
}

// ---- CharacterBody ----

CharacterBody::CharacterBody(PhysicsWorld& world, const CharacterDef& def)
    : impl_(std::make_unique<Impl>(world, *world.impl_, def)) {}

CharacterBody::~CharacterBody() {
    impl_->world.release(impl_->id);
    --impl_->world.characterCount;
}

CollisionFlags CharacterBody::move(glm::vec3 displacement, float dt,
                                   const CharacterHitCallback& onHit) {
    Impl& body = *impl_;
    body.hits.clear();
    if (!isFinite(displacement)) {
        logWarning("PHYSICS", "character move with a non-finite displacement ignored");
        displacement = glm::vec3(0.0f);
    }
    const bool wasGrounded = hasFlags(body.flags, CollisionFlags::Below);
    // Sweeps never leave the body overlapping anything; only a teleport or geometry that
    // moved or appeared can.
    glm::vec3 start = body.capsuleCentre();
    if (!body.overlapsChecked || body.checkedStamp != body.world.geometryStamp) {
        start = body.depenetrate(start);
        body.overlapsChecked = true;
        body.checkedStamp = body.world.geometryStamp;
    }

    Impl::Attempt plain{&body.hits};
    glm::vec3 end = body.movePlain(start, displacement, plain);
    CollisionFlags flags = plain.flags;

    const glm::vec3 wanted = horizontal(displacement);
    const float wantedLength = glm::length(wanted);
    if (wasGrounded && plain.heldBySteep && body.stepOffset > 0.0f && displacement.y <= 0.0f &&
        wantedLength > kMinMove) {
        const float plainProgress = glm::length(horizontal(end - start));
        if (plainProgress < wantedLength - kMinMove &&
            body.mayStepOnto(plain.holding, start.y - 0.5f * body.height)) {
            body.stepHits.clear();
            Impl::Attempt stepped{&body.stepHits};
            glm::vec3 steppedEnd;
            if (body.moveStepping(start, displacement, stepped, steppedEnd) &&
                glm::length(horizontal(steppedEnd - start)) > plainProgress + kMinMove) {
                end = steppedEnd;
                flags = stepped.flags;
                body.hits.swap(body.stepHits);
            }
        }
    }

    body.position = end - body.centerOffset;
    body.place();
    if (onHit) {
        for (const CharacterHit& hit : body.hits) onHit(hit);
    }
    body.flags = flags;
    body.velocity = dt > 0.0f && std::isfinite(dt) ? (end - start) / dt : glm::vec3(0.0f);
    return flags;
}

void CharacterBody::setPosition(glm::vec3 position) {
    if (!isFinite(position)) {
        logWarning("PHYSICS", "character teleport to a non-finite position ignored");
        return;
    }
    impl_->position = position;
    impl_->overlapsChecked = false;
    impl_->place();
}

glm::vec3 CharacterBody::position() const {
    return impl_->position;
}
bool CharacterBody::isGrounded() const {
    return hasFlags(impl_->flags, CollisionFlags::Below);
}
CollisionFlags CharacterBody::collisionFlags() const {
    return impl_->flags;
}
glm::vec3 CharacterBody::velocity() const {
    return impl_->velocity;
}
std::span<const CharacterHit> CharacterBody::hits() const {
    return impl_->hits;
}
float CharacterBody::radius() const {
    return impl_->radius;
}
float CharacterBody::height() const {
    return impl_->height;
}
glm::vec3 CharacterBody::center() const {
    return impl_->centerOffset;
}
float CharacterBody::skinWidth() const {
    return impl_->skinWidth;
}
float CharacterBody::stepOffset() const {
    return impl_->stepOffset;
}
float CharacterBody::slopeLimitDegrees() const {
    return impl_->slopeLimitDegrees;
}
PhysicsId CharacterBody::id() const {
    return impl_->id;
}

}  // namespace castelli::physics
