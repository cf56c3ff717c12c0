// Plain values of the physics layer: ids, layers, shapes, definitions, hits and events.
//
// Nothing here includes Bullet: game code and the scene glue see only glm types. Units are
// world units (metres) and seconds; directions are unit vectors; y is up.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace castelli::physics {

/// A handle to an object of a PhysicsWorld: a slot index and the slot's generation, so a
/// handle kept past `destroy` fails `isValid` instead of naming a newer object.
struct PhysicsId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is the null id

    bool isNull() const { return generation == 0; }
    friend bool operator==(PhysicsId, PhysicsId) = default;
    friend auto operator<=>(PhysicsId, PhysicsId) = default;
};

/// What an id names.
enum class ObjectKind : std::uint8_t {
    None,       ///< a null or destroyed id
    Collider,   ///< a static collider (box, sphere, capsule or triangle mesh), movable by hand
    Trigger,    ///< a volume that reports enter and exit instead of blocking
    Body,       ///< a rigid body, dynamic or kinematic
    Character,  ///< the capsule of a CharacterBody
};

/// A set of layers, one bit per layer 0..31.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
/// The layer objects get unless told otherwise.
inline constexpr int kDefaultLayer = 0;
/// The layer that default ray casts skip ("Ignore Raycast").
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
/// The layers a query sees by default: all but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

/// The mask bit of `layer` (0 for a layer outside 0..31).
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

/// A position and a rotation in world space.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A convex shape in its object's frame. Sizes are world sizes: the glue applies the
/// object's scale before handing them over.
struct Shape {
    enum class Type : std::uint8_t { Box, Sphere, Capsule };

    Type type = Type::Box;
    glm::vec3 center{0.0f};  ///< offset of the shape's centre in the object's frame
    glm::vec3 size{1.0f};    ///< box: full extents along the object's axes
    float radius = 0.5f;     ///< sphere and capsule
    float height = 2.0f;     ///< capsule: end to end, caps included
    int axis = 1;            ///< capsule: 0 x, 1 y, 2 z of the object's frame

    /// A box of full extents `size`.
    static Shape box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
    /// A sphere of `radius`.
    static Shape sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    /// A capsule of `radius` and end-to-end `height` along `axis` (0 x, 1 y, 2 z).
    static Shape capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f),
                         int axis = 1);
};

/// A static collider, or a trigger volume when `isTrigger` is set.
struct ColliderDef {
    Shape shape{};
    Pose pose{};
    bool isTrigger = false;
    int layer = kDefaultLayer;
    std::uint64_t userValue = 0;  ///< carried for the caller (the owning object's handle)
};

/// A static triangle mesh (three indices per triangle); never a trigger.
struct MeshColliderDef {
    std::vector<glm::vec3> vertices{};  ///< in the object's frame, world sizes
    std::vector<std::uint32_t> indices{};
    Pose pose{};
    int layer = kDefaultLayer;
    std::uint64_t userValue = 0;
};

/// A rigid body: dynamic (moved by gravity, contacts and impulses) or kinematic (moved only
/// by setTransform, pushing dynamic bodies out of its way).
struct BodyDef {
    Shape shape{};
    Pose pose{};
    float mass = 1.0f;  ///< kilograms; dynamic bodies only
    bool isKinematic = false;
    bool useGravity = true;
    glm::vec3 linearVelocity{0.0f};  ///< units per second at creation
    float friction = 0.5f;
    int layer = kDefaultLayer;
    std::uint64_t userValue = 0;
};

/// What a ray or shape cast may hit.
struct QueryFilter {
    LayerMask layers = kDefaultRaycastLayers;
    bool hitTriggers = false;
    PhysicsId ignore{};  ///< one object skipped, usually the caster's own body
};

/// The nearest hit of a ray or shape cast.
struct RayHit {
    PhysicsId id{};
    glm::vec3 point{0.0f};   ///< world point of contact
    glm::vec3 normal{0.0f};  ///< surface normal at the point, facing the caster
    float distance = 0.0f;   ///< along the cast direction, from the origin
};

enum class ContactEventType : std::uint8_t {
    TriggerEnter,
    TriggerExit,
    CollisionEnter,
    CollisionExit
};

/// A pair that began or stopped touching in the last step. For trigger events `a` is the
/// trigger and `b` the body or character inside it; for collision events `a` < `b`.
struct ContactEvent {
    ContactEventType type = ContactEventType::TriggerEnter;
    PhysicsId a{};
    PhysicsId b{};
};

}  // namespace castelli::physics
