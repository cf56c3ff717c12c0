#include "navigation/Home.h"

#include <array>
#include <string>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace castelli {

void Home::awake() {
    GameObject* info = Info.get();
    if (!info) return;
    GameObject* text = info->child(progress::withLanguage("Text"));
    // A language code the game does not know reads as English, like everywhere else.
    if (!text) text = info->child("TextEN");
    if (text) text->setActive(true);
}

void Home::update(float /*dt*/) {
    // The load happens at the end of the frame, so the buttons below are still refreshed.
    if (backKeyDown()) engine().loadScene(kAnimatePanelScene);
    refreshCastleButtons();
}

void Home::refreshCastleButtons() {
    static constexpr std::array<std::string_view, 5> kOrder{"monteverde", "torella dei lombardi",
                                                            "sant'angelo dei lombardi",
                                                            "morra de sanctis", "bisaccia"};
    for (std::string_view scene : kOrder) {
        const Castle* castle = castleBySceneName(scene);
        GameObject* object = engine().find("Canvas/Panel/" + std::string(castle->homeButton));
        if (!object) continue;
        if (Button* button = object->getComponent<Button>())
            button->interactable = !progress::finished(scene);
    }
}

CASTELLI_REGISTER_COMPONENT(Home);

}  // namespace castelli
