/*
 * Turns a finger landing on a letter pad into a quiz question in two steps: the tap casts a ray
 * and stores its hit, then the delayed call reads that stored hit to tell the quiz which pad was
 * meant.
 */
#include "rooms/touch1.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "quiz/ParserXML.h"

namespace castelli {

bool isPadName(std::string_view name) {
    // The length test comes first, so an empty name never reaches name[0]. "A(Clone)" passes;
    // "a(Clone)" and the nine-character "AB(Clone)" do not.
    return name.size() == 8 && name[0] >= 'A' && name[0] <= 'Z' && name.substr(1) == "(Clone)";
}

void touch1::awake() {
    panel = engine().find("Canvas/Panel");
}

void touch1::onTapped() {
    const Input& in = input();
    if (in.touchCount() == 0 || in.touch(0).phase != TouchPhase::Began) return;
    const std::optional<SceneHit> cast = raycastFromCamera(in.touch(0).position, kReach);
    if (!cast || !cast->object) return;
    hit = {cast->object->ref(), cast->point, cast->distance};
    if (isPadName(cast->object->name())) invoke("call", kDelay);
}

void touch1::call() {
    logDebug("touch1", "touch1 ON MOUSE DOWN");
    if (GameObject* questions = panel.get()) questions->setActive(true);
    GameObject* canvas = engine().find("Canvas");
    appoggio* quiz = canvas ? canvas->getComponent<appoggio>() : nullptr;
    GameObject* pad = hit.object.get();
    if (!quiz || !pad) {
        logWarning("touch1", "no quiz or no pad: the tap asks nothing");
        return;
    }
    quiz->GetDomanda(*pad);
}

// The name registered here has to match the string onTapped gives to invoke.
CASTELLI_REGISTER_COMPONENT(touch1, [](auto& ops) { ops.add("call", &touch1::call); });

}  // namespace castelli
