/*
 * Three independent components turn player input into motion: one slides its object with a finger,
 * one plays an animation when a press hits a tagged object, and one moves a UI element within a
 * circle. Each polls the input in its own update and shares no state with the others. Only the
 * last needs its start to run first, since that finds the element and fixes the circle's centre.
 */
#include "player/TouchControls.h"

#include <glm/gtx/norm.hpp>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

/// Far enough to count as no limit in any scene of the game, near enough for float sweeps.
constexpr float kUnlimitedReach = 100000.0f;

}  // namespace

void touch::update(float /*dt*/) {
    const Input& in = input();
    if (in.touchCount() == 0) return;
    const Touch& first = in.touch(0);
    // Only touch 0 counts, and both signs are flipped, so the object moves against the finger
    // along its own axes.
    if (first.phase != TouchPhase::Moved) return;
    transform().translate({-first.deltaPosition.x * speed, -first.deltaPosition.y * speed, 0.0f},
                          Space::Self);
}

void TouchDown::update(float /*dt*/) {
    const Input& in = input();
    if (!in.pointerDown(0)) return;
    const auto hit = raycastFromCamera(in.pointerPosition(), kUnlimitedReach);
    if (!hit || !hit->object || !hit->object->compareTag("Cube")) return;
    GameObject* cube = engine().findWithTag("Cube");
    if (!cube) return;
    if (Animation* animation = cube->getComponent<Animation>()) animation->play("cube");
}

void SelectorMovement::start() {
    rt = getComponent<RectTransform>();
    if (rt) centerPt = glm::vec3(rt->anchoredPosition, 0.0f);
}

void SelectorMovement::update(float /*dt*/) {
    if (!rt) return;
    const Input& in = input();
    const glm::vec3 at(rt->anchoredPosition, 0.0f);
    const glm::vec3 push(in.rawAxis("Horizontal"), in.rawAxis("Vertical"), 0.0f);
    glm::vec3 offset = at + push - centerPt;
    const float reach = std::max(radius, 0.0f);
    // Scaling the whole offset keeps its direction: with radius 50, (60, 80) has length 100 and
    // becomes (30, 40). The strict comparison means a zero offset never reaches normalize, even
    // when the radius is 0.
    if (glm::length2(offset) > reach * reach) offset = glm::normalize(offset) * reach;
    rt->anchoredPosition = glm::vec2(centerPt + offset);
}

CASTELLI_REGISTER_COMPONENT(touch);
CASTELLI_REGISTER_COMPONENT(TouchDown);
CASTELLI_REGISTER_COMPONENT(SelectorMovement);

}  // namespace castelli
