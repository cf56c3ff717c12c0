/*
 * Each update searches the tagged letter pads for the one nearest the camera on the ground plane,
 * then turns the arrow by the angle between the view direction and that pad. With no pad chosen,
 * the arrow is hidden and the last angle stays.
 */
#include "navigation/Bussola.h"

#include <cmath>
#include <limits>

#include "navigation/GameSettings.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {

void Bussola::update(float /*dt*/) {
    GameObject* arrowObject = gameObject().child("Freccia");
    Image* arrow = arrowObject ? arrowObject->getComponent<Image>() : nullptr;
    if (!arrow) return;
    const Camera* camera = engine().mainCamera();
    const GameObject* nearest = nullptr;
    glm::vec3 eye{0.0f};
    // Only while the player walks: not over a question or the enigma board.
    const GameObject* question = engine().find("Canvas/Panel");
    const GameObject* board = engine().find("Canvas/Game Over");
    const bool walking =
        !(question && question->activeInHierarchy()) && !(board && board->activeInHierarchy());
    if (settings::compass() && camera && walking) {
        eye = camera->gameObject().transform().position();
        float best = std::numeric_limits<float>::max();
        for (const GameObject* pad : engine().findAllWithTag("Lettera")) {
            if (pad->destroyPending()) continue;
            const glm::vec3 d = pad->transform().position() - eye;
            // Height is ignored, and the square root is left out because squared distances sort
            // the same way.
            const float distance = d.x * d.x + d.z * d.z;
            if (distance < best) {
                best = distance;
                nearest = pad;
            }
        }
    }
    arrowObject->setActive(nearest != nullptr);
    if (!nearest) return;
    const glm::vec3 to = nearest->transform().position() - eye;
    // The camera cannot be null here, because nearest is set only inside the branch that tested
    // it.
    const glm::vec3 ahead = camera->gameObject().transform().forward();
    float bearing = glm::degrees(std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z));
    // Two atan2 angles differ by at most 360 either way, so adding 540 keeps the argument of fmod
    // positive: 170 minus -170 gives 340, then 880, 160 and finally -20, the short way round.
    bearing = std::fmod(bearing + 540.0f, 360.0f) - 180.0f;  // -180 .. 180, 0 straight ahead
    arrow->rotation = bearing;
    angolo_ = bearing;
}

CASTELLI_REGISTER_COMPONENT(Bussola);
CASTELLI_REGISTER_FIELD(Bussola, "Bussola.angolo", "Bussola",
                        [](const Bussola& c) { return nlohmann::json(c.angolo()); });

}  // namespace castelli
