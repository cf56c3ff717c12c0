// The movement stick: the on-screen knob ("Canvas"/"MobileJoystick") that feeds the virtual axes
// "Horizontal" and "Vertical" the first-person controller walks by.
//
// A finger dragged on the stick's element pulls the knob (its child "Knob") up to
// `MovementRange` reference units from the rest position on each axis; each axis reads the pull
// divided by the range, so it lies in [-1, 1]; lifting the finger returns the knob and zeroes the
// axes. While no finger holds it, the keyboard and the game pad push it instead: each frame the
// engine's raw axes are written into its axes (and shown on the knob), so whatever stops the
// stick stops the keyboard too.
//
// Four ways to stop it, as the game uses them:
// - `Disable()`: its axes are unregistered and the component is switched off (reading the axes
//   gives 0, touches are ignored); `Enable()` switches it on and registers fresh axes.
// - `Suspend()`: the axes stay registered but read 0 until `Resume()`.
// - switching the component off or on (`setEnabled`) also removes or registers its axes, like
//   the rotation stick does.
// - `setImageShown(false)` hides its pictures only; it keeps working.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/StickKnob.h"

namespace castelli {

class MobileJoystick : public ComponentOf<MobileJoystick> {
  public:
    /// The farthest the knob moves from its rest position on each axis, reference units.
    int MovementRange = 100;
    /// Name of the axis fed by sideways pulls.
    std::string horizontalAxisName = "Horizontal";
    /// Name of the axis fed by up and down pulls.
    std::string verticalAxisName = "Vertical";
    /// Whether the keyboard and the game pad push the stick when no finger holds it.
    bool followRawAxes = true;

    /// Switches the stick on and registers its axes.
    void Enable();
    /// Unregisters its axes and switches the stick off.
    void Disable();
    /// Its axes read 0 (they stay registered) until Resume.
    void Suspend();
    /// Its axes follow the knob (or the keyboard) again.
    void Resume();
    /// Whether the stick is suspended.
    bool suspended() const { return suspended_; }

    /// Makes and registers the two axes under their names (taking the names over).
    void registerAxes();
    /// Removes the two axes from the input manager, if they are still this stick's.
    void unregisterAxes();
    /// Whether this stick's axes are the ones registered under its names.
    bool axesRegistered() const;

    /// Shows or hides the stick's pictures (base and knob); the stick keeps working.
    void setImageShown(bool shown);
    /// Whether its pictures are shown.
    bool imageShown() const { return imageShown_; }

    /// The pull now, each axis in [-1, 1] (0 while suspended).
    glm::vec2 value() const;
    /// Whether a finger holds the knob.
    bool dragging() const { return dragging_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update(float dt) override;

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

  private:
    void writeAxes(glm::vec2 pull);
    void placeKnob(glm::vec2 offset);
    glm::vec2 restPosition() const;

    std::shared_ptr<VirtualAxis> horizontal_;
    std::shared_ptr<VirtualAxis> vertical_;
    glm::vec2 pull_{0.0f};
    bool suspended_ = false;
    bool dragging_ = false;
    int finger_ = stick::kNoFinger;
    bool imageShown_ = true;
};

}  // namespace castelli
