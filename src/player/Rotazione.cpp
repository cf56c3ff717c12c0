#include "player/Rotazione.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

constexpr std::string_view kKnobName = "Knob";

/// An offset cut to whole units towards zero and held within the range.
void removeIfOurs(const std::shared_ptr<VirtualAxis>& axis) {
    // Another control may have taken the name over since; its axis is not ours to remove.
    if (axis && input().virtualAxis(axis->name()) == axis.get())
        input().unregisterAxis(axis->name());
}

}  // namespace

RectTransform* RotationStick::knobRect() const {
    if (GameObject* knob = gameObject().child(kKnobName)) {
        if (auto* rect = knob->getComponent<RectTransform>()) return rect;
    }
    return getComponent<RectTransform>();
}

void RotationStick::onEnable() {
    if (MovementRange <= 0) {
        logWarning("ROTATION", "MovementRange " + std::to_string(MovementRange) +
                                   " is not positive; using 100");
        // The range is a divisor in UpdateVirtualAxes and update, so zero must not get through.
        MovementRange = 100;
    }
    // Worked out once per enable; a later change of axesToUse has no effect until the stick is
    // enabled again.
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    if (m_UseX) {
        m_HorizontalVirtualAxis = std::make_shared<VirtualAxis>(horizontalAxisName);
        input().registerAxis(m_HorizontalVirtualAxis);
    }
    if (m_UseY) {
        m_VerticalVirtualAxis = std::make_shared<VirtualAxis>(verticalAxisName);
        input().registerAxis(m_VerticalVirtualAxis);
    }
}

void RotationStick::start() {
    const RectTransform* rect = knobRect();
    if (rect) {
        // Two rest positions are kept: the anchored one moves the element, the canvas one is
        // compared with pointer positions.
        knobRest_ = rect->anchoredPosition;
        m_StartPos = glm::vec3(uiRect(rect->gameObject()).center(), 0.0f);
    }
    knob_ = m_StartPos;
    started_ = true;
}

void RotationStick::onDisable() {
    finger_ = stick::kNoFinger;
    mouseLook_ = false;
    if (started_) placeKnob(glm::vec3(0.0f));
    if (m_UseX) removeIfOurs(m_HorizontalVirtualAxis);
    if (m_UseY) removeIfOurs(m_VerticalVirtualAxis);
    m_HorizontalVirtualAxis.reset();
    m_VerticalVirtualAxis.reset();
}

glm::vec3 RotationStick::pullTowards(glm::vec2 from, glm::vec2 to) const {
    glm::vec3 offset(0.0f);
    if (m_UseX) offset.x = stick::clampPull(to.x - from.x, MovementRange);
    if (m_UseY) offset.y = stick::clampPull(to.y - from.y, MovementRange);
    return offset;
}

void RotationStick::placeKnob(glm::vec3 offset) {
    knob_ = m_StartPos + offset;
    if (RectTransform* rect = knobRect()) {
        rect->anchoredPosition = knobRest_ + glm::vec2(offset.x, offset.y);
    }
}

void RotationStick::UpdateVirtualAxes(glm::vec3 value) {
    // With a range of 100, a knob 50 units right of its rest position gives 0.5.
    const glm::vec3 delta = value - m_StartPos;
    const float range = static_cast<float>(MovementRange);
    if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->update(delta.x / range);
    if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->update(delta.y / range);
}

void RotationStick::onPointerDown(const PointerEvent& event) {
    // Nothing moves until the finger does; the finger is this stick's until lifted.
    if (finger_ == stick::kNoFinger) finger_ = event.pointerId;
    mouseLook_ = false;
}

void RotationStick::onDrag(const PointerEvent& event) {
    // A second finger has another id and cannot pull or release the knob.
    if (event.pointerId != finger_) return;
    placeKnob(pullTowards(glm::vec2(m_StartPos), event.position));
    if (logsDrags()) {
        std::ostringstream line;
        line << "knob at (" << knob_.x << ", " << knob_.y << ", " << knob_.z << ")";
        logDebug("Rotazione", line.str());
    }
    UpdateVirtualAxes(knob_);
}

void RotationStick::onPointerUp(const PointerEvent& event) {
    if (event.pointerId != finger_) return;
    finger_ = stick::kNoFinger;
    placeKnob(glm::vec3(0.0f));
    UpdateVirtualAxes(m_StartPos);
}

void RotationStick::update(float /*dt*/) {
    if (dragging() || !followDesktopInput) return;
    Engine& e = engine();
    const Input& in = e.input();
    // A mouse drag that began on the open view, not on a control.
    if (in.pointerDown(0) && in.touchCount() == 0) {
        const glm::vec2 at = e.ui().screenToCanvas(in.pointerPosition());
        // Decided once, at the press: a drag that began on a control stays ignored even when it
        // leaves that control.
        mouseLook_ = e.ui().raycast(at) == nullptr;
        mouseFrom_ = at;
    }
    if (mouseLook_ && (!in.pointerHeld(0) || in.touchCount() > 0)) mouseLook_ = false;

    // Keys for a keyboard without a mouse: Q and E turn left and right, R and F look up and
    // down.
    const auto keys = [&in](Key plus, Key minus) {
        return (in.keyHeld(plus) ? 1.0f : 0.0f) - (in.keyHeld(minus) ? 1.0f : 0.0f);
    };
    glm::vec3 pull(0.0f);
    if (m_UseX) {
        pull.x = in.gamepadAxis(GamepadAxis::RightX) + in.rawAxis(horizontalAxisName) +
                 keys(Key::E, Key::Q);
    }
    if (m_UseY) {
        pull.y = in.gamepadAxis(GamepadAxis::RightY) + in.rawAxis(verticalAxisName) +
                 keys(Key::R, Key::F);
    }
    const float range = static_cast<float>(MovementRange);
    if (mouseLook_) {
        // Divided by the range to match the pad and keys, which count in shares of a full pull. A
        // mouse 30 units to the right adds 0.3 at a range of 100.
        pull += pullTowards(mouseFrom_, e.ui().screenToCanvas(in.pointerPosition())) / range;
    }
    // The sources add up, so a full pad push plus a held key would otherwise give 2.
    pull = glm::clamp(pull, glm::vec3(-1.0f), glm::vec3(1.0f));
    // Like a finger, the pad, the keys and the mouse do not reach the stick under a panel.
    if (pull != glm::vec3(0.0f) && !e.ui().reachable(gameObject())) pull = glm::vec3(0.0f);
    placeKnob(pull * range);
    UpdateVirtualAxes(knob_);
}

CASTELLI_REGISTER_COMPONENT(Rotazione);
CASTELLI_REGISTER_COMPONENT(RotazionePrimo);

}  // namespace castelli
