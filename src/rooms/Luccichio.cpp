#include "rooms/Luccichio.h"

#include <cmath>

#include "navigation/Avviso.h"
#include "navigation/Progress.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {

void Luccichio::update(float /*dt*/) {
    // Keys out of phase with each other, by where they lie.
    const glm::vec3 at = transform().position();
    const float phase = at.x * 0.7f + at.z * 1.3f;
    const float swell = 0.5f + 0.5f * std::sin(engine().time() * 6.2831853f / kPeriod + phase);
    GameObject* glow = gameObject().child("Bagliore");
    // Above the key whichever way it lies, so the floor under it hides none of the glow.
    if (glow) glow->transform().setPosition(at + glm::vec3(0.0f, kLift, 0.0f));
    if (Light* light = glow ? glow->getComponent<Light>() : nullptr)
        light->intensity = minIntensity + (maxIntensity - minIntensity) * swell;
    if (GameObject* spark = glow ? glow->child("Scintilla") : nullptr)
        spark->transform().setLocalScale(glm::vec3(0.12f + 0.1f * swell));
}

void Luccichio::onTriggerEnter(GameObject& other) {
    if (other.compareTag("Player")) toccata = true;
}

void ContaChiavi::update(float /*dt*/) {
    int left = 0;
    bool found = false;
    for (const Luccichio* key : engine().findObjectsOfType<Luccichio>()) {
        if (key->gameObject().destroyPending()) continue;
        if (!key->toccata) ++left;
        if (key->toccata && key->gameObject().name() == "vera") found = true;
    }
    // A wrong key is gone two seconds after its touch; it was counted off at the touch.
    if (left != left_) {
        left_ = left;
        GameObject* text = gameObject().child("Text");
        if (Text* label = text ? text->getComponent<Text>() : nullptr)
            label->text = std::string(progress::pick("Chiavi da provare: ", "Keys left to try: ")) +
                          std::to_string(left);
    }
    if (found && !found_) {
        if (Avviso* notice = avvisoDellaScena())
            notice->mostra(
                std::string(progress::pick("Hai trovato la chiave!", "You found the key!")), 2.5f);
    }
    found_ = found;
}

CASTELLI_REGISTER_COMPONENT(Luccichio);
CASTELLI_REGISTER_COMPONENT(ContaChiavi);
CASTELLI_REGISTER_FIELD(ContaChiavi, "ContaChiavi.restanti", "Chiavi",
                        [](const ContaChiavi& c) { return nlohmann::json(c.restanti()); });

}  // namespace castelli
