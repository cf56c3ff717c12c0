/*
 * Converts between local and world placement and between Euler angles and quaternions. Only local
 * position, rotation and scale are stored; world values are computed on each call by recursing
 * through the parents, so their cost grows with depth. World setters do the reverse, turning the
 * wanted world value into a local one through the parent. Methods that change the local fields
 * call touch() first, directly or through a setter, and new ones must do so too.
 */
#include "platform/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"

namespace castelli {

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 725 becomes 5.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Rounding can land exactly on 360 (e.g. -1e-6 + 360): report it as 0.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

glm::quat quatFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y. eulerFromQuat() relies on
    // this order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = -m[2][1];
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The limit is about a quarter of a degree from vertical; pitches inside it are reported as
    // exactly 90 or 270.
    if (std::abs(sinX) > 0.99999f) {
        // Looking straight up or down: yaw and roll turn about the same axis; keep roll 0.
        x = sinX > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // The roll is folded into the yaw: (90, 30, 10) comes back as (90, 20, 0), the same
        // rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        // asin gives only -90 to 90, so other pitches return in an equivalent form: (120, 0, 0)
        // becomes (60, 180, 180).
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return glm::vec3(wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
                     wrapDegrees(glm::degrees(z)));
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    touch();
    localRotation_ = glm::normalize(rotation);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read from right to left: scale, then rotate, then move. Another order would let the scale or
    // rotation alter the object's own position.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    if (const Transform* p = parent()) return p->localToWorldMatrix() * local;
    return local;
}

glm::vec3 Transform::position() const {
    if (const Transform* p = parent()) return p->transformPoint(localPosition_);
    return localPosition_;
}

void Transform::setPosition(glm::vec3 position) {
    touch();
    if (const Transform* p = parent()) {
        // With a parent at x = 10 and scale 2, world x = 14 is stored as local 2. This needs a
        // parent matrix that can be inverted, so no zero scale above.
        localPosition_ = p->inverseTransformPoint(position);
    } else {
        localPosition_ = position;
    }
}

glm::quat Transform::rotation() const {
    if (const Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}

void Transform::setRotation(const glm::quat& rotation) {
    touch();
    if (const Transform* p = parent()) {
        // Solves parent * local = wanted: under a parent yawed 90 degrees, a wanted yaw of 120 is
        // stored as 30.
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * rotation);
    } else {
        localRotation_ = glm::normalize(rotation);
    }
}

glm::vec3 Transform::lossyScale() const {
    // A plain product per axis that ignores rotations in between. A child rolled 90 degrees under
    // scale (2, 1, 1) reports x = 2, though the stretch runs along its y axis.
    if (const Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::translate(glm::vec3 delta, Space space) {
    if (space == Space::Self) {
        // The offset is rotated but not scaled: at a yaw of 90 degrees, (0, 0, 1) moves the object
        // one world unit along +x.
        setPosition(position() + rotation() * delta);
    } else {
        setPosition(position() + delta);
    }
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
    touch();
    const glm::quat turn = quatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        localRotation_ = glm::normalize(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no direction, so the rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking along worldUp makes the cross product vanish, so +z takes its place: for f = (0, 1,
    // 0), r becomes (-1, 0, 0).
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of x, y and z; quat_cast needs them perpendicular and of unit
    // length, which the steps above ensure.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Transform::transformPoint(glm::vec3 localPoint) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

void Transform::copyLocalFrom(const Transform& other) {
    // Only local values are copied, so under a different parent the world placement differs.
    touch();
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

}  // namespace castelli
