// Position, rotation and scale of a game object, local to its parent.
//
// The world is Y-up and left-handed: forward is +z, right is +x, up is +y. Euler angles are in
// degrees with x = pitch (positive looks down), y = yaw (positive turns right), z = roll, applied
// as q = qY * qX * qZ; angles read back are reported in [0, 360).
//
// World values are computed through the parent chain on every call rather than cached: the
// trees of this game are a few levels deep, and no cache means no stale value after a reparent.
#pragma once

#include <atomic>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace castelli {

class GameObject;

/// Which axes a relative move or turn is measured in.
enum class Space { Self, World };

/// Euler angles in degrees (x pitch, y yaw, z roll) to a rotation, applied as qY * qX * qZ.
glm::quat quatFromEuler(glm::vec3 degrees);
/// A rotation back to Euler angles in degrees, each in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& rotation);
/// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    GameObject& gameObject() const { return *owner_; }
    /// The parent's transform, or nullptr at the top level.
    Transform* parent() const;

    /// Position relative to the parent, in units.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 position) {
        localPosition_ = position;
        touch();
    }
    /// Rotation relative to the parent.
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation);
    /// Scale relative to the parent.
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 scale) {
        localScale_ = scale;
        touch();
    }
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(glm::vec3 degrees) {
        localRotation_ = quatFromEuler(degrees);
        touch();
    }

    /// Position in the world, in units.
    glm::vec3 position() const;
    void setPosition(glm::vec3 position);
    /// Rotation in the world.
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    /// Product of the scales up the parent chain (ignores skew from rotated parents).
    glm::vec3 lossyScale() const;

    /// The object's +z axis in the world.
    glm::vec3 forward() const;
    /// The object's +x axis in the world.
    glm::vec3 right() const;
    /// The object's +y axis in the world.
    glm::vec3 up() const;

    /// Moves by `delta`, measured in the object's own axes (Self) or the world's.
    void translate(glm::vec3 delta, Space space = Space::Self);
    /// Turns by Euler angles in degrees about the object's own axes (Self) or the world's.
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    /// Turns the object so that its forward axis points at `target` (world point).
    void lookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    /// Matrix from this object's local space to the world.
    glm::mat4 localToWorldMatrix() const;
    /// Matrix from the world to this object's local space.
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    /// A local point to world space.
    glm::vec3 transformPoint(glm::vec3 localPoint) const;
    /// A world point to local space.
    glm::vec3 inverseTransformPoint(glm::vec3 worldPoint) const;
    /// A local direction to world space (rotation only).
    glm::vec3 transformDirection(glm::vec3 localDirection) const {
        return rotation() * localDirection;
    }

    /// Copies local position, rotation and scale from another transform.
    void copyLocalFrom(const Transform& other);

    /// A number from a count of all transform changes, taken at this transform's last change:
    /// the world pose of an object is as it was if the largest stamp up its parent chain is the
    /// one seen then.
    std::uint64_t changeStamp() const { return stamp_; }
    /// Counts a change that no setter made: the object was given a new parent.
    void noteMoved() { touch(); }

  private:
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);  // w, x, y, z: identity
    glm::vec3 localScale_{1.0f};
    std::uint64_t stamp_ = 0;
    static inline std::atomic<std::uint64_t> changes_{0};

    void touch() { stamp_ = changes_.fetch_add(1, std::memory_order_relaxed) + 1; }
};

}  // namespace castelli
