/*
 * Mirrors the colliders, rigid bodies and character controllers of a scene's objects in a physics
 * world, and carries the results back to transforms, velocities and contact events. A component
 * change queues its object; the next sync or step rebuilds it, sorts the records into lists by how
 * they move, and pushes changed transforms into the world. A step then simulates, pulls the
 * dynamic bodies back and reports each accepted contact once per side. The lists hold raw pointers
 * into the record table, so whatever frees a record outside the list refresh must flag them stale,
 * and they are refreshed before being walked again.
 */
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/physics/CameraRay.h"
#include "platform/physics/CharacterController.h"
#include "platform/script/ScriptHooks.h"

// Design notes.
// - One record per object with physics components, in a table indexed by the object's slot,
//   so events map back to objects through the id's user value and no hash map.
// - Components only mark their object; the world is rebuilt per marked object before the next
//   step or query. An object made, switched off and on in one frame costs one rebuild, and the
//   order in which its components were added does not matter.
// - Poses are compared, not watched: transforms carry no change counter, so each step reads
//   the world pose of the objects that may move (triggers, bodies, characters) and only a few
//   of the static walls, which in this game never move. The world pose is composed from local
//   values (position, rotation, scale) up the parent chain, a fraction of a matrix walk.

namespace castelli {

using physics::CharacterBody;
using physics::CollisionFlags;
using physics::ObjectKind;
using physics::PhysicsId;
using physics::Pose;
using physics::QueryFilter;
using physics::Shape;

namespace {

// Scale is kept per axis, so the shear that a rotated child gets under an unevenly scaled parent
// has no place here.
struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    // Comparison is exact, with no tolerance: the smallest change counts as a move, so a stored
    // pose must come from the same calculation as the one it is compared with.
    friend bool operator==(const WorldPose&, const WorldPose&) = default;
};

// Folds in one parent at a time, from the nearest up to the root. A child at local (1, 0, 0) under
// an unturned parent at (10, 0, 0) with scale 2 ends at 10 + 2 * 1 = 12 on x.
WorldPose worldPoseOf(const GameObject& object) {
    const Transform& own = object.transform();
    WorldPose pose{own.localPosition(), own.localRotation(), own.localScale()};
    for (const GameObject* up = object.parent(); up; up = up->parent()) {
        const Transform& t = up->transform();
        // Scale, then turn, then shift: the parent's local values apply in that order. The
        // position must be folded before the next level up is read, since each level works on the
        // result of the one below.
        pose.position = t.localPosition() + t.localRotation() * (t.localScale() * pose.position);
        pose.rotation = t.localRotation() * pose.rotation;
        pose.scale = t.localScale() * pose.scale;
    }
    return pose;
}

/// The newest change stamp of the object's transform and its parents': unchanged, so is the
/// object's world pose.
std::uint64_t poseStampOf(const GameObject& object) {
    // One maximum stands for the whole chain only if stamps rise across all transforms together. A
    // child going from 5 to 6 under a parent at 9 would leave the maximum at 9 and go unnoticed.
    std::uint64_t stamp = object.transform().changeStamp();
    for (const GameObject* up = object.parent(); up; up = up->parent())
        stamp = std::max(stamp, up->transform().changeStamp());
    return stamp;
}

// Index in the upper half, generation in the lower: index 3, generation 7 gives
// 0x0000000300000007. The value travels with each body and collider as its user value; objectOf
// reads 0 as no object.
std::uint64_t packRef(ObjectRef ref) {
    return (static_cast<std::uint64_t>(ref.index) << 32) | ref.generation;
}

// Must mirror packRef bit for bit, as it is the way back from a world id to a game object.
ObjectRef unpackRef(std::uint64_t value) {
    ObjectRef ref;
    ref.index = static_cast<std::uint32_t>(value >> 32);
    ref.generation = static_cast<std::uint32_t>(value & 0xffffffffu);
    return ref;
}

// Layers outside 0 to kLayerCount - 1 fall back to the default layer, so an object set to -1 still
// collides as a default one.
int layerOf(const GameObject& object) {
    const int layer = object.layer();
    return layer >= 0 && layer < physics::kLayerCount ? layer : physics::kDefaultLayer;
}

// Compares magnitudes, so a mirrored axis counts by its size: -3 and 2 give 3.
float largest(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

/// The shape of a convex collider component in the world (scaled), or nothing.
std::optional<std::pair<Shape, bool>> convexShapeOf(const Component& component, glm::vec3 scale) {
    // Sizes take the absolute scale, centres the signed one. With scale -2 on an axis, a box of
    // size 1 centred at 0.5 becomes size 2 centred at -1: never a negative size, yet on the
    // mirrored side.
    const glm::vec3 absScale = glm::abs(scale);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&component)) {
        return std::pair{Shape::box(box->size * absScale, box->center * scale), box->isTrigger};
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&component)) {
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 2, 3)
        // becomes 1.5.
        const float factor = std::max({absScale.x, absScale.y, absScale.z});
        return std::pair{Shape::sphere(sphere->radius * factor, sphere->center * scale),
                         sphere->isTrigger};
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&component)) {
        // The clamp keeps the axis usable as an index into absScale below, whatever number the
        // component holds.
        const int axis = std::clamp(capsule->direction, 0, 2);
        // The radius grows with the larger of the two axes across the capsule, the height with the
        // one along it. For axis 1, scale (2, 3, 1), radius 0.5 and height 2 become radius 1 and
        // height 6.
        const float across = axis == 0   ? largest(scale.y, scale.z)
                             : axis == 1 ? largest(scale.x, scale.z)
                                         : largest(scale.x, scale.y);
        return std::pair{Shape::capsule(capsule->radius * across, capsule->height * absScale[axis],
                                        capsule->center * scale, axis),
                         capsule->isTrigger};
    }
    // Mesh colliders end here as well as components that are no colliders; rebuild tests for a
    // mesh after this answer.
    return std::nullopt;
}

// A disabled body counts as none, which makes rebuild turn the object's solid colliders into
// static ones.
Rigidbody* liveRigidbody(const GameObject& object) {
    Rigidbody* body = object.getComponent<Rigidbody>();
    return body && body->enabled() ? body : nullptr;
}

/// Half extents of the world box around a shape placed at `pose`.
std::pair<glm::vec3, glm::vec3> boundsOf(const Shape& shape, const Pose& pose) {
    // Returns the box's centre first, then its half extents. The shape is first measured along its
    // own axes, then that box is turned, so the result may be larger than a tight fit but still
    // encloses the shape.
    glm::vec3 half(0.0f);
    switch (shape.type) {
        case Shape::Type::Box:
            half = glm::abs(shape.size) * 0.5f;
            break;
        case Shape::Type::Sphere:
            half = glm::vec3(std::fabs(shape.radius));
            break;
        case Shape::Type::Capsule:
            half = glm::vec3(std::fabs(shape.radius));
            // The height includes the round ends, so it cannot be less than the radius allows:
            // height 1 with radius 1 gives a half extent of 1, not 0.5.
            half[std::clamp(shape.axis, 0, 2)] = std::max(std::fabs(shape.height) * 0.5f, half.x);
            break;
    }
    const glm::mat3 turn = glm::mat3_cast(glm::normalize(pose.rotation));
    glm::vec3 extent(0.0f);
    // Each matrix column is one shape axis in the world; adding their absolute reach gives the
    // box. Half sizes (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(turn[axis]) * half[axis];
    // The centre is turned but not scaled, because convexShapeOf has already scaled it.
    return {pose.position + pose.rotation * shape.center, extent};
}

// Answers with an empty string on success and a readable reason otherwise. The target "tag:Door"
// looks for the tag Door, plain "Door" for an object of that name.
std::string touchIntoTrigger(std::string_view target) {
    Engine* engine = Engine::current();
    if (!engine) return "no engine";
    const bool byTag = target.starts_with("tag:");
    const std::string_view name = byTag ? target.substr(4) : target;
    GameObject* object = byTag ? engine->findWithTag(name) : engine->findByName(name);
    if (!object) {
        return std::string(byTag ? "no active object tagged " : "no active object named ") +
               std::string(name);
    }
    CharacterController* player = engine->findObjectOfType<CharacterController>();
    if (!player || !player->isActiveAndEnabled()) return "no player body in the loaded scenes";
    // The world is that of the player's scene, since the capsule to be moved lives there; the
    // target is looked up in the same one.
    PhysicsScene* physics = physicsOf(player->gameObject());
    if (!physics) return "the player's scene has no physics";
    return physics->moveIntoTrigger(*player, *object);
}

// Registers the handler while static variables are initialised. The comma expression gives the
// variable a value to hold, and the attribute silences the warning about it not being read.
[[maybe_unused]] const bool touchHookSet = (setTouchHandler(touchIntoTrigger), true);

}  // namespace

// Everything one object has in the world. The table owns records through pointers, so they keep
// their address when it grows and the lists can refer to them. Ids in parts must be released
// through clearParts; dropping the record alone would leave them in the world.
struct PhysicsScene::Record {
    struct Part {
        PhysicsId id{};
        ObjectKind kind = ObjectKind::None;
        Shape shape{};  // world sizes (meshes: unused)
    };

    ObjectRef object;
    std::vector<Part> parts;
    // Also present in parts, which is what destroys it; null while the object has no rigid body in
    // the world.
    PhysicsId body{};
    // At most one of dynamic and kinematic is set; both are false for an object without a body.
    bool dynamic = false;
    bool kinematic = false;
    // A reference rather than a pointer, so that a component removed since the rebuild reads as
    // null.
    ComponentRef<Rigidbody> rigidbody;
    // A component value that differs from this one was written by game code and has to be sent to
    // the world.
    glm::vec3 velocity{0.0f};     // last written to the Rigidbody component
    WorldPose pose;               // where the parts are in the world
    std::uint64_t poseStamp = 0;  // the newest transform stamp up the chain when pose was taken
    std::uint64_t characterStamp = 0;  // the same, when the capsule last followed its object
    // Set while the object's ref waits in dirty_, which keeps it from being queued twice.
    bool dirty = false;
    bool moved = false;  // a static collider seen moved: watched from now on

    std::unique_ptr<CharacterBody> character;
    physics::CharacterDef characterDef{};
    // Compared with the object's position to tell a move made by other code from one the capsule
    // made itself.
    glm::vec3 characterPosition{0.0f};  // of the object, when the capsule was last placed

    bool hasTrigger() const {
        return std::any_of(parts.begin(), parts.end(),
                           [](const Part& p) { return p.kind == ObjectKind::Trigger; });
    }
    bool hasStatic() const {
        return std::any_of(parts.begin(), parts.end(),
                           [](const Part& p) { return p.kind == ObjectKind::Collider; });
    }
};

// ---- making and finding ----

PhysicsScene::PhysicsScene(Scene& scene)
    : scene_(&scene), world_(std::make_unique<physics::PhysicsWorld>()) {
    // Captures nothing and looks up the active scene at each tap, so it does not matter which
    // scene registered it last and no pointer to a scene is kept.
    scene.engine().setTapPicker([](Engine& engine, glm::vec2 screenPoint) -> GameObject* {
        PhysicsScene* physics = physicsOf(engine.activeScene());
        if (!physics) return nullptr;
        const auto hit = physics->cameraRayCast(screenPoint);
        return hit ? hit->object : nullptr;
    });
}

PhysicsScene::~PhysicsScene() {
    // Characters go before their world.
    for (auto& record : records_) {
        if (record) record->character.reset();
    }
}

PhysicsScene& installPhysics(Scene& scene) {
    // Calling it again returns the existing world, so callers need not check first.
    if (PhysicsScene* physics = physicsOf(scene)) return *physics;
    auto made = std::make_unique<PhysicsScene>(scene);
    PhysicsScene& physics = *made;
    scene.setPhysics(std::move(made));
    // Components that went live before the world existed join it now.
    scene.forEachObject([&](GameObject& object) {
        if (object.isTemplate() || !object.activeInHierarchy()) return;
        for (const auto& c : object.components()) {
            if (c->enabled() && (dynamic_cast<const BoxCollider*>(c.get()) ||
                                 dynamic_cast<const SphereCollider*>(c.get()) ||
                                 dynamic_cast<const CapsuleCollider*>(c.get()) ||
                                 dynamic_cast<const MeshCollider*>(c.get()) ||
                                 dynamic_cast<const Rigidbody*>(c.get()) ||
                                 dynamic_cast<const CharacterController*>(c.get()))) {
                // One mark covers the whole object, because rebuild goes through all its
                // components; hence the return at the first match.
                physics.markChanged(object);
                return;
            }
        }
    });
    return physics;
}

PhysicsScene* physicsOf(const Scene& scene) {
    // The cast gives null both for a scene without physics and for one whose physics is of another
    // type.
    return dynamic_cast<PhysicsScene*>(scene.physics());
}

PhysicsScene* physicsOf(const GameObject& object) {
    return physicsOf(object.scene());
}

namespace detail {

void physicsComponentChanged(Component& component) {
    GameObject& object = component.gameObject();
    if (object.isTemplate()) return;
    Scene& scene = object.scene();
    // Objects kept across loads live outside any scene's world.
    if (&scene == &scene.engine().persistentScene()) return;
    PhysicsScene* physics = physicsOf(scene);
    if (!physics) {
        // A component that is off has nothing to add and, with no world yet, nothing to remove, so
        // it does not cause a world to be made. With a world present it is still marked, so that
        // its parts get taken out.
        if (!component.isActiveAndEnabled()) return;
        physics = &installPhysics(scene);
    }
    physics->markChanged(object);
}

}  // namespace detail

// Compares the whole ref, generation included, so an object that took over a slot does not get its
// predecessor's record.
PhysicsScene::Record* PhysicsScene::recordOf(const GameObject& object) {
    const ObjectRef ref = object.ref();
    if (ref.index >= records_.size()) return nullptr;
    Record* record = records_[ref.index].get();
    return record && record->object == ref ? record : nullptr;
}

PhysicsScene::Record& PhysicsScene::ensureRecord(GameObject& object) {
    const ObjectRef ref = object.ref();
    // Grows just far enough: index 7 in a table of 3 makes it 8 long, with empty slots between.
    if (ref.index >= records_.size()) records_.resize(ref.index + 1);
    std::unique_ptr<Record>& slot = records_[ref.index];
    if (slot && slot->object != ref) {
        // An object of this slot left without telling us (it changed scenes): forget it.
        clearParts(*slot);
        slot.reset();
        // The lists may still point to the record just freed, and must be rebuilt before anything
        // walks them.
        listsStale_ = true;
    }
    if (!slot) {
        slot = std::make_unique<Record>();
        slot->object = ref;
    }
    return *slot;
}

void PhysicsScene::markChanged(GameObject& object) {
    // The record of an object in another scene belongs in that scene's table; the same slot here
    // may be someone else's.
    if (&object.scene() != scene_) return;
    Record& record = ensureRecord(object);
    if (record.dirty) return;
    record.dirty = true;
    dirty_.push_back(object.ref());
}

void PhysicsScene::objectDestroyed(GameObject& object) {
    Record* record = recordOf(object);
    if (!record) return;
    clearParts(*record);
    record->character.reset();
    // A ref to the object may remain in dirty_; applyMarked passes over refs whose slot is empty
    // or taken by another object.
    records_[object.ref().index].reset();
    listsStale_ = true;
}

GameObject* PhysicsScene::objectOf(PhysicsId id) const {
    const std::uint64_t value = world_->userValue(id);
    // The result may be null for a valid id too, when the object behind it is gone.
    return value == 0 ? nullptr : unpackRef(value).get();
}

std::vector<PhysicsId> PhysicsScene::idsOf(const GameObject& object) {
    // Applies waiting changes first, so the ids are those of the parts as they now stand and not
    // ones about to be replaced.
    sync();
    std::vector<PhysicsId> ids;
    if (Record* record = recordOf(object)) {
        for (const Record::Part& part : record->parts) ids.push_back(part.id);
        if (record->character) ids.push_back(record->character->id());
    }
    return ids;
}

// ---- building ----

void PhysicsScene::clearParts(Record& record) {
    // Leaves the character alone, so that a rebuild can keep a capsule whose measures have not
    // changed. Callers flag the lists themselves.
    for (const Record::Part& part : record.parts) world_->destroy(part.id);
    record.parts.clear();
    record.body = PhysicsId{};
    record.dynamic = false;
    record.kinematic = false;
    record.rigidbody = ComponentRef<Rigidbody>();
}

// Starts from nothing rather than comparing old and new parts. It flags the lists but does not
// touch them, which is what lets pushTransforms call it while walking one.
void PhysicsScene::rebuild(Record& record) {
    clearParts(record);
    listsStale_ = true;
    GameObject* object = record.object.get();
    // An object that is gone, inactive or about to be destroyed loses its parts and capsule here;
    // refreshLists then drops the empty record.
    const bool live = object && object->activeInHierarchy() && !object->destroyPending();
    if (!live) {
        record.character.reset();
        return;
    }
    const WorldPose pose = worldPoseOf(*object);
    const Pose placed{pose.position, pose.rotation};
    const int layer = layerOf(*object);
    const std::uint64_t user = packRef(object->ref());
    Rigidbody* rigidbody = liveRigidbody(*object);
    bool bodyMade = false;

    // Component order decides. With a rigid body, a trigger box, a sphere and a capsule, the box
    // becomes a trigger, the sphere becomes the body's shape, and the capsule is left out with a
    // warning.
    for (const auto& component : object->components()) {
        if (!component->enabled()) continue;
        if (auto convex = convexShapeOf(*component, pose.scale)) {
            const auto& [shape, isTrigger] = *convex;
            if (isTrigger) {
                // A trigger stays a collider of its own even beside a rigid body; pullBodies
                // carries it along after each step.
                const PhysicsId id = world_->createCollider({.shape = shape,
                                                             .pose = placed,
                                                             .isTrigger = true,
                                                             .layer = layer,
                                                             .userValue = user});
                record.parts.push_back({id, ObjectKind::Trigger, shape});
            } else if (rigidbody && !bodyMade) {
                const PhysicsId id = world_->createBody({.shape = shape,
                                                         .pose = placed,
                                                         .mass = rigidbody->mass,
                                                         .isKinematic = rigidbody->isKinematic,
                                                         .useGravity = rigidbody->useGravity,
                                                         .linearVelocity = rigidbody->velocity,
                                                         .layer = layer,
                                                         .userValue = user});
                record.parts.push_back({id, ObjectKind::Body, shape});
                record.body = id;
                record.kinematic = rigidbody->isKinematic;
                record.dynamic = !rigidbody->isKinematic;
                record.rigidbody = rigidbody;
                // Recorded as sent, because the body was just created with it; otherwise the next
                // push would send it again.
                record.velocity = rigidbody->velocity;
                bodyMade = true;
            } else if (rigidbody) {
                logWarning("PHYSICS", "'" + object->name() +
                                          "': a rigid body takes one solid collider; the others "
                                          "are left out");
            } else {
                const PhysicsId id = world_->createCollider(
                    {.shape = shape, .pose = placed, .layer = layer, .userValue = user});
                record.parts.push_back({id, ObjectKind::Collider, shape});
            }
        } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(component.get())) {
            if (mesh->isTrigger) {
                logWarning("PHYSICS",
                           "'" + object->name() +
                               "': a mesh collider cannot be a trigger volume; left out");
                continue;
            }
            physics::MeshColliderDef def{.pose = placed, .layer = layer, .userValue = user};
            def.vertices.reserve(mesh->vertices.size());
            // The world pose has no scale, so it is baked into the vertices, and a change of scale
            // calls for a rebuild.
            for (const glm::vec3& v : mesh->vertices) def.vertices.push_back(v * pose.scale);
            def.indices = mesh->indices;
            const PhysicsId id = world_->createMeshCollider(def);
            // A null id means no collider was made, so nothing is kept that would later have to be
            // destroyed.
            if (!id.isNull()) record.parts.push_back({id, ObjectKind::Collider, Shape{}});
        }
    }
    // Pose and stamp are the baseline for the next push, which would otherwise take the fresh
    // parts for moved ones.
    record.pose = pose;
    record.poseStamp = poseStampOf(*object);

    const CharacterController* controller = object->getComponent<CharacterController>();
    buildCharacter(record, *object, controller && controller->enabled());
}

void PhysicsScene::buildCharacter(Record& record, GameObject& object, bool wanted) {
    if (!wanted) {
        record.character.reset();
        return;
    }
    const CharacterController& controller = *object.getComponent<CharacterController>();
    const WorldPose pose = worldPoseOf(object);
    physics::CharacterDef def;
    def.position = pose.position;
    // The capsule stands upright, so x and z widen it and y stretches it. Skin width, step offset
    // and slope limit are taken unscaled.
    def.radius = controller.radius * largest(pose.scale.x, pose.scale.z);
    def.height = controller.height * std::fabs(pose.scale.y);
    def.center = controller.center * pose.scale;
    def.skinWidth = controller.skinWidth;
    def.stepOffset = controller.stepOffset;
    def.slopeLimitDegrees = controller.slopeLimitDegrees;
    def.layer = layerOf(object);
    def.userValue = packRef(object.ref());
    // Leaves out the position, which followCharacter handles, and the user value, which cannot
    // differ because a record belongs to one object. Neither is a reason for a new capsule.
    const auto same = [](const physics::CharacterDef& a, const physics::CharacterDef& b) {
        return a.radius == b.radius && a.height == b.height && a.center == b.center &&
               a.skinWidth == b.skinWidth && a.stepOffset == b.stepOffset &&
               a.slopeLimitDegrees == b.slopeLimitDegrees && a.layer == b.layer;
    };
    // Keeps the existing capsule, with whatever state it holds, when for example just another
    // component of the object changed.
    if (record.character && same(def, record.characterDef)) return;
    // The old capsule is removed first; the assignment alone would build the new one while the old
    // was still in the world.
    record.character.reset();
    record.character = std::make_unique<CharacterBody>(*world_, def);
    record.characterDef = def;
    record.characterPosition = pose.position;
    listsStale_ = true;
}

// Sorts each record into at most one of watched, dynamic and static, and into the characters as
// well if it has a capsule. The slots keep their places, since an object's index is its position
// in the table.
void PhysicsScene::refreshLists() {
    watched_.clear();
    statics_.clear();
    dynamics_.clear();
    characters_.clear();
    for (auto& slot : records_) {
        Record* record = slot.get();
        if (!record) continue;
        // A dirty record may well be empty, as it is still waiting for its first rebuild, so it
        // must not be dropped.
        if (!record->dirty &&
            (!record->object.get() || (record->parts.empty() && !record->character))) {
            // Gone without a word (kept across a load, then destroyed) or left with nothing
            // in the world: forget it.
            clearParts(*record);
            record->character.reset();
            slot.reset();
            continue;
        }
        if (record->character) characters_.push_back(record);
        // Dynamic comes first: a body that also has a trigger belongs here, where both the push
        // and the pull move all its parts.
        if (record->dynamic) {
            dynamics_.push_back(record);
        } else if (record->hasTrigger() || record->kinematic ||
                   (record->moved && !record->parts.empty())) {
            watched_.push_back(record);
        } else if (record->hasStatic()) {
            statics_.push_back(record);
        }
    }
    // The old position may lie beyond the end of the new list.
    staticCursor_ = 0;
    listsStale_ = false;
}

// ---- keeping in step ----

void PhysicsScene::sync() {
    // Must come before the push, which walks the lists and would otherwise meet records already
    // freed. Static walls are not looked at here; that is left to step.
    applyMarked();
    pushTransforms(false);
}

void PhysicsScene::applyMarked() {
    if (!dirty_.empty()) {
        std::vector<ObjectRef> marked;
        // The swap leaves dirty_ empty, so a mark made during a rebuild goes into a fresh list
        // instead of growing the one being walked.
        marked.swap(dirty_);
        for (ObjectRef ref : marked) {
            if (ref.index >= records_.size()) continue;
            Record* record = records_[ref.index].get();
            // Skips refs whose record is gone, now belongs to another object, or has already been
            // rebuilt.
            if (!record || record->object != ref || !record->dirty) continue;
            // Cleared before the rebuild, so that a mark made meanwhile is queued again and not
            // swallowed.
            record->dirty = false;
            rebuild(*record);
        }
    }
    if (listsStale_) refreshLists();
}

bool PhysicsScene::takeNewStamp(Record& record, const GameObject& object) {
    const std::uint64_t stamp = poseStampOf(object);
    // Tests for a difference, not for a larger value: moving under a parent with an older stamp
    // can lower the maximum, and that is a change too.
    if (stamp == record.poseStamp) return false;
    record.poseStamp = stamp;
    return true;
}

// Sends to the world what game code changed since the last push. Rebuilds along the way only flag
// the lists, so each loop can finish on the list it began.
void PhysicsScene::pushTransforms(bool includeStatics) {
    const auto place = [this](Record& record, const WorldPose& pose) {
        for (const Record::Part& part : record.parts) {
            world_->setTransform(part.id, {pose.position, pose.rotation});
        }
        record.pose = pose;
    };
    // Brings a collider whose transforms changed to its object's pose (made again when the
    // scale changed); true if it moved.
    const auto follow = [this, &place](Record& record, const GameObject& object) {
        // The tests run from cheap to dear: stamp, then pose, then scale. A new stamp with an
        // unchanged pose is not a move.
        if (!takeNewStamp(record, object)) return false;
        const WorldPose pose = worldPoseOf(object);
        if (pose == record.pose) return false;
        if (pose.scale != record.pose.scale) {
            rebuild(record);
        } else {
            place(record, pose);
        }
        return true;
    };
    for (Record* record : watched_) {
        GameObject* object = record->object.get();
        if (!object) {
            listsStale_ = true;
            continue;
        }
        Rigidbody* rigidbody = record->rigidbody.get();
        // A body that lost its component or was switched away from kinematic is of another kind
        // now, and has to be made anew rather than moved.
        if (record->kinematic && (!rigidbody || !rigidbody->isKinematic)) {
            rebuild(*record);
            continue;
        }
        follow(*record, *object);
    }
    for (Record* record : dynamics_) {
        GameObject* object = record->object.get();
        Rigidbody* rigidbody = record->rigidbody.get();
        if (!object) continue;
        if (!rigidbody || rigidbody->isKinematic) {
            rebuild(*record);
            continue;
        }
        // No stamp test here: pullBodies writes these transforms after every step, so a new stamp
        // would not tell a teleport from the simulation's own motion.
        const WorldPose pose = worldPoseOf(*object);
        if (pose.scale != record->pose.scale) {
            rebuild(*record);
            continue;
        }
        if (pose != record->pose) place(*record, pose);  // moved by code: a teleport
        // Sent only when game code wrote it. An impulse applied between steps changes the world's
        // velocity but not the component's, and sending unconditionally would wipe it out.
        if (rigidbody->velocity != record->velocity) {
            world_->setLinearVelocity(record->body, rigidbody->velocity);
            record->velocity = rigidbody->velocity;
        }
    }
    for (Record* record : characters_) {
        GameObject* object = record->object.get();
        if (object) followCharacter(*record, *object);
    }
    if (includeStatics && !statics_.empty()) {
        // Limits the work per step, and the minimum keeps a short list from being gone through
        // twice.
        const std::size_t count = std::min<std::size_t>(kStaticChecksPerStep, statics_.size());
        for (std::size_t i = 0; i < count; ++i) {
            // Goes round the list across steps. With a limit of 4 and 10 walls, a wall that moved
            // would be noticed within 3 steps.
            staticCursor_ = (staticCursor_ + 1) % statics_.size();
            Record* record = statics_[staticCursor_];
            GameObject* object = record->object.get();
            if (!object || !follow(*record, *object)) continue;
            // Puts the record among the watched ones at the next refresh, so from then on it is
            // checked at every push.
            record->moved = true;
            listsStale_ = true;
        }
    }
}

void PhysicsScene::followCharacter(Record& record, GameObject& object) {
    // Casts and moves sync many times a step: only a changed transform can have moved it.
    const std::uint64_t stamp = poseStampOf(object);
    if (stamp == record.characterStamp) return;
    record.characterStamp = stamp;
    const glm::vec3 position = worldPoseOf(object).position;
    // Position alone matters here: turning the object gives a new stamp but leaves the capsule
    // where it is.
    if (position == record.characterPosition) return;
    record.character->setPosition(position);
    record.characterPosition = position;
}

void PhysicsScene::pullBodies() {
    for (Record* record : dynamics_) {
        GameObject* object = record->object.get();
        Rigidbody* rigidbody = record->rigidbody.get();
        // A rebuild earlier in the same step may have left the record without a body while it is
        // still in this list.
        if (!object || !rigidbody || !world_->isValid(record->body)) continue;
        const Pose pose = world_->transform(record->body);
        Transform& transform = object->transform();
        transform.setPosition(pose.position);
        transform.setRotation(pose.rotation);
        // Read back instead of reusing the body's pose: going through the parents' transforms can
        // round differently, and the exact comparison in pushTransforms would then see a teleport
        // at every step.
        const WorldPose now = worldPoseOf(*object);
        for (const Record::Part& part : record->parts) {
            // The world has already moved the body itself; the other parts have to be carried
            // after it.
            if (part.id != record->body)
                world_->setTransform(part.id, {now.position, now.rotation});
        }
        record->pose = now;
        rigidbody->velocity = world_->linearVelocity(record->body);
        record->velocity = rigidbody->velocity;
    }
}

// Appends to events without clearing them, so the caller decides when the list starts afresh.
void PhysicsScene::step(float dt, std::vector<ContactEvent>& events) {
    if (!dirty_.empty() || listsStale_) sync();
    // The push inside sync can rebuild objects and flag the lists again, so they are renewed
    // before the next walk.
    if (listsStale_) refreshLists();
    pushTransforms(true);
    world_->step(dt);
    // Lists flagged by the push above can still be walked, because records are freed in
    // refreshLists and not by a rebuild.
    pullBodies();
    for (const physics::ContactEvent& e : world_->events()) {
        ContactEvent::Kind kind;
        switch (e.type) {
            case physics::ContactEventType::TriggerEnter:
                kind = ContactEvent::Kind::TriggerEnter;
                break;
            case physics::ContactEventType::TriggerExit:
                kind = ContactEvent::Kind::TriggerExit;
                break;
            case physics::ContactEventType::CollisionEnter:
                kind = ContactEvent::Kind::CollisionEnter;
                break;
            default:
                // Other kinds of world event are not passed on to the game.
                continue;
        }
        const ObjectRef a = unpackRef(world_->userValue(e.a));
        const ObjectRef b = unpackRef(world_->userValue(e.b));
        // Equal refs mean two parts of one object met, such as a body and its own trigger; that is
        // no contact between objects.
        if (a.isNull() || b.isNull() || a == b) continue;
        // Reported from both sides, so a listener on either object finds itself as the first ref.
        events.push_back({kind, a, b});
        events.push_back({kind, b, a});
    }
}

// ---- queries ----

std::optional<SceneHit> PhysicsScene::toSceneHit(const std::optional<physics::RayHit>& hit) const {
    if (!hit) return std::nullopt;
    // A hit can carry a null object, so callers must check it even when a result is returned.
    return SceneHit{objectOf(hit->id), hit->id, hit->point, hit->normal, hit->distance};
}

std::optional<SceneHit> PhysicsScene::rayCast(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance, const QueryFilter& filter) {
    // Marked changes and moved triggers, bodies and capsules are brought in first, so a cast sees
    // what was changed earlier in the frame.
    sync();
    return toSceneHit(world_->rayCast(origin, direction, maxDistance, filter));
}

std::optional<SceneHit> PhysicsScene::sphereCast(glm::vec3 origin, float radius,
                                                 glm::vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) {
    sync();
    return toSceneHit(world_->sphereCast(origin, radius, direction, maxDistance, filter));
}

std::optional<SceneHit> PhysicsScene::cameraRayCast(glm::vec2 screenPoint, float maxDistance) {
    Engine& engine = scene_->engine();
    const Camera* camera = engine.mainCamera();
    if (!camera) return std::nullopt;
    const glm::vec2 screen = glm::vec2(engine.screenSize());
    // A screen without height would divide by zero, so it counts as square; 1920 by 1080 gives
    // about 1.78.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const Transform& view = camera->transform();
    const physics::Ray ray = physics::cameraRay(view.position(), view.rotation(),
                                                camera->fieldOfView, aspect, screenPoint, screen);
    // Zero or a negative distance means as far as the camera sees.
    const float reach = maxDistance > 0.0f ? maxDistance : camera->farClip;
    QueryFilter filter;
    // Trigger volumes count as hits, so objects with nothing but a trigger can be picked from the
    // screen.
    filter.hitTriggers = true;
    return rayCast(ray.origin, ray.direction, reach, filter);
}

void PhysicsScene::applyImpulse(GameObject& object, glm::vec3 impulse, glm::vec3 worldPoint) {
    // Without it the impulse could go to a body that a waiting rebuild is about to replace, or be
    // overwritten by a velocity that was set earlier but not yet sent.
    sync();
    Record* record = recordOf(object);
    // Objects without a dynamic body ignore the impulse.
    if (!record || !record->dynamic) return;
    world_->applyImpulse(record->body, impulse, worldPoint);
}

// ---- characters ----

CharacterBody* PhysicsScene::characterOf(const CharacterController& controller) {
    // A caller reads the body alone (its flags, size, place), many times a step: the switches
    // and this capsule's own object are brought up to date, the rest of the world is left for
    // the next step or query that reads it.
    applyMarked();
    Record* record = recordOf(controller.gameObject());
    if (!record || !record->character) return nullptr;
    if (GameObject* object = record->object.get()) followCharacter(*record, *object);
    // The record keeps ownership: a rebuild with other measures, or a controller switched off,
    // frees this body, so callers should ask again rather than hold on to it.
    return record->character.get();
}

CollisionFlags PhysicsScene::moveCharacter(CharacterController& controller, glm::vec3 displacement,
                                           float dt, const ControllerHitCallback& onHit) {
    sync();
    GameObject& object = controller.gameObject();
    Record* record = recordOf(object);
    // Without a capsule the object still moves, by the full displacement and with nothing to stop
    // it.
    if (!record || !record->character) {
        object.transform().translate(displacement, Space::World);
        return CollisionFlags::None;
    }
    physics::CharacterHitCallback forward;
    if (onHit) {
        // Refers to onHit rather than copying it, so it must not be used after this call returns.
        forward = [this, &onHit](const physics::CharacterHit& hit) {
            ControllerHit touched;
            touched.object = objectOf(hit.id);
            touched.rigidbody = touched.object ? liveRigidbody(*touched.object) : nullptr;
            touched.point = hit.point;
            touched.normal = hit.normal;
            touched.moveDirection = hit.moveDirection;
            touched.moveLength = hit.moveLength;
            onHit(touched);
        };
    }
    const CollisionFlags flags = record->character->move(displacement, dt, forward);
    object.transform().setPosition(record->character->position());
    // Remembers where the object ended up as its transform reports it, so followCharacter finds no
    // difference and does not place the capsule again.
    record->characterPosition = worldPoseOf(object).position;
    return flags;
}

// Moves the capsule without a sweep, so walls between the player and the volume do not stop it. An
// empty string means success; otherwise the text says what was missing.
std::string PhysicsScene::moveIntoTrigger(CharacterController& controller, GameObject& target) {
    sync();
    Record* player = recordOf(controller.gameObject());
    if (!player || !player->character) return "the player has no body in the world";
    Record* record = recordOf(target);
    const Record::Part* volume = nullptr;
    if (record) {
        // The first trigger in component order is used when the target has several.
        for (const Record::Part& part : record->parts) {
            if (part.kind == ObjectKind::Trigger) {
                volume = &part;
                break;
            }
        }
    }
    if (!volume) return "'" + target.name() + "' has no trigger volume";

    const auto [centre, extent] =
        boundsOf(volume->shape, {record->pose.position, record->pose.rotation});
    CharacterBody& body = *player->character;
    // Over the volume's middle, at the body's height if the capsule reaches into the volume
    // there, else as near to it as the capsule must be.
    const float halfHeight = body.height() * 0.5f;
    // Goes at most half a capsule, or half the volume's half height if that is less, beyond the
    // middle. Half height 1 and extent 0.5 give 1.25: around a volume centred at 10 the capsule's
    // centre stays within 8.75 to 11.25, so from below its top at 9.75 reaches past the volume's
    // floor at 9.5.
    const float reach = halfHeight + std::min(extent.y, halfHeight) * 0.5f;
    glm::vec3 capsule = body.position() + body.center();
    capsule.x = centre.x;
    capsule.z = centre.z;
    capsule.y = std::clamp(capsule.y, centre.y - reach, centre.y + reach);
    // The clamp worked on the capsule's centre, while body and transform are placed by the
    // object's origin.
    const glm::vec3 owner = capsule - body.center();
    body.setPosition(owner);
    GameObject& object = controller.gameObject();
    // Body and transform are both set; with the transform left behind, the next call that follows
    // it could put the capsule back.
    object.transform().setPosition(owner);
    player->characterPosition = worldPoseOf(object).position;
    return {};
}

// ---- free functions ----

void addImpulse(Rigidbody& body, glm::vec3 impulse, glm::vec3 worldPoint) {
    // The component is asked first, as it may have turned kinematic since the body was made.
    if (body.isKinematic) return;
    if (PhysicsScene* physics = physicsOf(body.gameObject())) {
        physics->applyImpulse(body.gameObject(), impulse, worldPoint);
    }
}

// Uses the current engine's active scene, and finds nothing when there is no engine or that scene
// has no physics world.
std::optional<SceneHit> raycastFromCamera(glm::vec2 screenPoint, float maxDistance) {
    Engine* engine = Engine::current();
    if (!engine) return std::nullopt;
    PhysicsScene* physics = physicsOf(engine->activeScene());
    if (!physics) return std::nullopt;
    return physics->cameraRayCast(screenPoint, maxDistance);
}

}  // namespace castelli
