/*
 * Turns finger drags, or keys and pad, into a pull from -1 to 1 on two virtual axes registered
 * with input(). Pointer events and update() set pull_, placeKnob() draws it, and writeAxes()
 * passes it on, or zero while suspended. The shared pointers kept here let the stick tell its own
 * axes from ones another control has registered under the same names.
 */
#include "navigation/MobileJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

constexpr std::string_view kKnobName = "Knob";

// A pull in reference units cut to whole units towards zero and held within the range.
}  // namespace

void MobileJoystick::Enable() {
    setEnabled(true);
    // onEnable() may already have registered the axes; this covers a stick that was enabled but
    // had lost an axis name to another control.
    if (!axesRegistered()) registerAxes();
}

void MobileJoystick::Disable() {
    unregisterAxes();
    setEnabled(false);
}

// pull_ is kept, so Resume() gives a finger still on the stick its pull back without a new drag.
void MobileJoystick::Suspend() {
    suspended_ = true;
    writeAxes(pull_);
}

void MobileJoystick::Resume() {
    suspended_ = false;
    writeAxes(pull_);
}

void MobileJoystick::registerAxes() {
    horizontal_ = std::make_shared<VirtualAxis>(horizontalAxisName);
    vertical_ = std::make_shared<VirtualAxis>(verticalAxisName);
    input().registerAxis(horizontal_);
    input().registerAxis(vertical_);
    writeAxes(pull_);
}

void MobileJoystick::unregisterAxes() {
    // Another control may have taken a name over since; its axis is not ours to remove.
    if (horizontal_ && input().virtualAxis(horizontalAxisName) == horizontal_.get())
        input().unregisterAxis(horizontalAxisName);
    if (vertical_ && input().virtualAxis(verticalAxisName) == vertical_.get())
        input().unregisterAxis(verticalAxisName);
    horizontal_.reset();
    vertical_.reset();
}

// Compares the objects, not just the names: another control's axis of the same name does not
// count.
bool MobileJoystick::axesRegistered() const {
    return horizontal_ && vertical_ &&
           input().virtualAxis(horizontalAxisName) == horizontal_.get() &&
           input().virtualAxis(verticalAxisName) == vertical_.get();
}

void MobileJoystick::setImageShown(bool shown) {
    imageShown_ = shown;
    if (Image* base = gameObject().getComponent<Image>()) base->setEnabled(shown);
    if (GameObject* knob = gameObject().child(kKnobName)) {
        if (Image* picture = knob->getComponent<Image>()) picture->setEnabled(shown);
    }
}

glm::vec2 MobileJoystick::value() const {
    return suspended_ ? glm::vec2(0.0f) : pull_;
}

void MobileJoystick::awake() {
    // onDrag() divides by the range, so zero must not remain.
    if (MovementRange <= 0) {
        logWarning("MobileJoystick", "MovementRange " + std::to_string(MovementRange) +
                                         " is not positive; using 100");
        MovementRange = 100;
    }
}

void MobileJoystick::onEnable() {
    registerAxes();
}

void MobileJoystick::onDisable() {
    // The drag state is cleared because registerAxes() writes pull_: an old pull would otherwise
    // act again as soon as the stick is enabled.
    dragging_ = false;
    finger_ = stick::kNoFinger;
    pull_ = glm::vec2(0.0f);
    placeKnob(pull_);
    unregisterAxes();
}

void MobileJoystick::onDestroy() {
    unregisterAxes();
}

void MobileJoystick::update(float /*dt*/) {
    // During a drag the last pull holds even when the finger rests; otherwise it is rebuilt from
    // zero each frame, so released keys let the stick spring back.
    if (!dragging_) {
        pull_ = glm::vec2(0.0f);
        if (followRawAxes) {
            const Input& in = input();
            const glm::vec2 keys{std::clamp(in.rawAxis("Horizontal"), -1.0f, 1.0f),
                                 std::clamp(in.rawAxis("Vertical"), -1.0f, 1.0f)};
            // Keys and pad push the stick only where a finger could: not under a panel.
            if (keys != glm::vec2(0.0f) && engine().ui().reachable(gameObject())) pull_ = keys;
        }
        placeKnob(suspended_ ? glm::vec2(0.0f) : pull_ * static_cast<float>(MovementRange));
    }
    writeAxes(pull_);
}

void MobileJoystick::onPointerDown(const PointerEvent& event) {
    if (!enabled()) return;
    // The newest finger takes the stick. onDrag() then measures at once, so a press away from the
    // centre already pulls.
    dragging_ = true;
    finger_ = event.pointerId;
    onDrag(event);
}

void MobileJoystick::onDrag(const PointerEvent& event) {
    if (!enabled() || !dragging_ || event.pointerId != finger_) return;
    const glm::vec2 offset = event.position - restPosition();
    // Each direction is held on its own: with a range of 100, an offset of (50, -140) puts the
    // knob at (50, -100) and the pull at (0.5, -1).
    const glm::vec2 knob{stick::clampPull(offset.x, MovementRange),
                         stick::clampPull(offset.y, MovementRange)};
    placeKnob(knob);
    pull_ = knob / static_cast<float>(MovementRange);
    writeAxes(pull_);
}

void MobileJoystick::onPointerUp(const PointerEvent& event) {
    // Another finger lifting must not release a stick that is still held.
    if (event.pointerId != finger_) return;
    dragging_ = false;
    finger_ = stick::kNoFinger;
    pull_ = glm::vec2(0.0f);
    placeKnob(pull_);
    writeAxes(pull_);
}

void MobileJoystick::writeAxes(glm::vec2 pull) {
    const glm::vec2 shown = suspended_ ? glm::vec2(0.0f) : pull;
    // The axes are null before registering and after unregistering.
    if (horizontal_) horizontal_->update(shown.x);
    if (vertical_) vertical_->update(shown.y);
}

void MobileJoystick::placeKnob(glm::vec2 offset) {
    if (GameObject* knob = gameObject().child(kKnobName)) {
        if (auto* rect = knob->getComponent<RectTransform>()) rect->anchoredPosition = offset;
    }
}

glm::vec2 MobileJoystick::restPosition() const {
    // Uses the stick's own rect, not the knob's, so moving the knob does not shift the point pulls
    // are measured from.
    return uiRect(gameObject()).center();
}

CASTELLI_REGISTER_COMPONENT(MobileJoystick, [](auto& ops) {
    ops.add("Enable", &MobileJoystick::Enable)
        .add("Disable", &MobileJoystick::Disable)
        .add("Suspend", &MobileJoystick::Suspend)
        .add("Resume", &MobileJoystick::Resume)
        .add("setImageShown", &MobileJoystick::setImageShown);
});
// The movement stick of the scene, for scripts: switched on, suspended, axes registered.
CASTELLI_REGISTER_FIELD(MobileJoystick, "MobileJoystick.enabled", "MobileJoystick",
                        [](const MobileJoystick& s) { return nlohmann::json(s.enabled()); });
CASTELLI_REGISTER_FIELD(MobileJoystick, "MobileJoystick.suspended", "MobileJoystick",
                        [](const MobileJoystick& s) { return nlohmann::json(s.suspended()); });
CASTELLI_REGISTER_FIELD(MobileJoystick, "MobileJoystick.registered", "MobileJoystick",
                        [](const MobileJoystick& s) { return nlohmann::json(s.axesRegistered()); });

}  // namespace castelli
