// The rotation stick: an on-screen knob dragged with a finger that feeds two virtual axes with
// how far it is pulled from its rest position (the first-person controller turns by them).
//
// While enabled it owns its two axes in the input manager (registering them takes the names
// over from any other control); disabling it removes them, so the view stops. A drag moves the
// knob by whole reference units, at most `MovementRange` on each axis; each axis reads the
// pull divided by the range (right and up are positive); lifting the finger returns the knob
// and sets both axes to 0 at once.
//
// The knob is the stick's child "Knob" (else the stick's own element); pointer positions are
// in reference-canvas units, so the stick feels the same on every screen.
//
// On desktop the same stick is pushed, while no finger holds it, by the game pad's right stick
// and by dragging the mouse on the open view (away from any control): the knob follows the
// mouse from where the button went down, as if the stick sat there. A held script axis of the
// stick's own names (`axis HorizontalLook 1`) pushes it too.
//
// `Rotazione` also writes the knob's new position to the diagnostic log on every drag;
// `RotazionePrimo` does not.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/StickKnob.h"

namespace castelli {

class RectTransform;

/// Which axes a rotation stick feeds.
enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class RotationStick : public Component {
  public:
    int MovementRange = 100;  ///< farthest pull on each axis, reference units
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    /// Whether the pad's right stick and a mouse drag push it when no finger holds it.
    bool followDesktopInput = true;

    glm::vec3 m_StartPos{0.0f};  ///< the knob's rest position (reference canvas), at start
    bool m_UseX = false;
    bool m_UseY = false;
    std::shared_ptr<VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<VirtualAxis> m_VerticalVirtualAxis;

    void onEnable() override;
    void start() override;
    void onDisable() override;
    void update(float dt) override;
    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    /// Sets the axes from a knob position (reference canvas).
    void UpdateVirtualAxes(glm::vec3 value);
    /// Where the knob is now (reference canvas).
    glm::vec3 knobPosition() const { return knob_; }
    /// Whether a finger holds the knob.
    bool dragging() const { return finger_ != stick::kNoFinger; }

  protected:
    RotationStick() = default;
    RotationStick(const RotationStick&) = default;
    /// Whether drags are written to the diagnostic log.
    virtual bool logsDrags() const = 0;

  private:
    RectTransform* knobRect() const;
    void placeKnob(glm::vec3 offset);
    glm::vec3 pullTowards(glm::vec2 from, glm::vec2 to) const;

    glm::vec2 knobRest_{0.0f};  // the knob's anchored position at rest
    glm::vec3 knob_{0.0f};
    bool started_ = false;
    int finger_ = stick::kNoFinger;
    bool mouseLook_ = false;
    glm::vec2 mouseFrom_{0.0f};
};

class Rotazione final : public RotationStick {
  public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Rotazione>(*this); }

  protected:
    bool logsDrags() const override { return true; }
};

class RotazionePrimo final : public RotationStick {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<RotazionePrimo>(*this);
    }

  protected:
    bool logsDrags() const override { return false; }
};

}  // namespace castelli
