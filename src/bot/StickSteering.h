// Steering with the sticks: pushes the movement stick and the rotation stick, as a game pad's
// two sticks would, so that the player's body walks to a point of the world. It writes device
// axes only ("Horizontal", "Vertical" and the look axis), which the on-screen sticks read when
// no finger holds them; a suspended or switched-off stick therefore stops the walk, exactly as
// it stops a player.
//
// Each frame: turn toward the point (the look stick deflected in proportion to the heading
// error, so the view settles without swinging), and push the movement stick along the point's
// direction as seen from the body, so sideways drift is corrected at once.
//
//     StickSteering steering(engine.input());
//     while (!steering.steer(body.position(), body.eulerAngles().y, target)) engine.runFrame();
#pragma once

#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace castelli {

class Input;

class StickSteering {
  public:
    /// How the sticks are read by the controller being steered.
    struct Settings {
        float turnPerStep = 1.7f;   ///< degrees a physics step at full look deflection
        float arriveRadius = 0.4f;  ///< units across the ground: the point is reached
        float walkWithin = 75.0f;   ///< degrees of heading error beyond which it turns in place
        std::string lookAxis = "HorizontalLook";
        std::string tiltAxis = "VerticalLook";  ///< pushed up, it raises the view
    };

    explicit StickSteering(Input& input) : StickSteering(input, Settings{}) {}
    StickSteering(Input& input, Settings settings)
        : input_(input), settings_(std::move(settings)) {}
    ~StickSteering() { release(); }
    StickSteering(const StickSteering&) = delete;
    StickSteering& operator=(const StickSteering&) = delete;

    /// Pushes the sticks for the coming frame toward `target` (its height ignored) from a body
    /// at `position` facing `yawDegrees` (0 along +z, 90 along +x); once within the arrive
    /// radius it lets both sticks go and gives true.
    bool steer(glm::vec3 position, float yawDegrees, glm::vec3 target);
    /// Turns in place toward `yawDegrees`; true (sticks let go) within a degree.
    bool face(float bodyYawDegrees, float yawDegrees);
    /// Tilts the view (pitch, degrees, positive looking down) toward `pitchDegrees`, where the
    /// controller lets the view tilt; true (sticks let go) within a degree.
    bool tilt(float bodyPitchDegrees, float pitchDegrees);
    /// Lets both sticks go.
    void release();

    const Settings& settings() const { return settings_; }
    void setSettings(Settings settings) { settings_ = std::move(settings); }

  private:
    float look(float errorDegrees) const;

    Input& input_;
    Settings settings_;
};

/// The heading, degrees in (-180, 180], from `from` to `to` across the ground (0 along +z).
float headingTowards(glm::vec3 from, glm::vec3 to);
/// The signed turn, degrees in (-180, 180], that brings heading `from` to heading `to`.
float turnBetween(float from, float to);

}  // namespace castelli
