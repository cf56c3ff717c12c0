// A letter pad that opens its question when tapped, as walking into it would: one second
// after a finger lands on a pad (within 100 units of the main camera), the question panel opens
// with the dungeon quiz's question for the pad hit. The movement stick and the pad's animation
// are left as they are.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace castelli {

class touch1 : public ComponentOf<touch1> {
  public:
    /// How far a tap reaches into the scene, in units.
    static constexpr float kReach = 100.0f;
    /// Seconds from the tap to the question.
    static constexpr float kDelay = 1.0f;

    /// What the last tap's ray hit.
    struct RaycastHit {
        ObjectRef object;
        glm::vec3 point{0.0f};
        float distance = 0.0f;
    };

    ObjectRef panel;  ///< the question panel "Canvas"/"Panel"
    RaycastHit hit;   ///< read again when the delayed question opens

    void awake() override;
    void onTapped() override;
    /// Opens the question for the pad in `hit` (one second after a tap on a pad).
    void call();
};

/// Whether `name` is a pad's: a capital letter followed by "(Clone)".
bool isPadName(std::string_view name);

}  // namespace castelli
