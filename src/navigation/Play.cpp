#include "navigation/Play.h"

#include <string>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"

namespace castelli {

void Play::play() {
    Engine& e = engine();
    const std::string code = progress::languageCode();
    if (e.activeSceneName() == kLabirintoScene) {
        if (GameObject* player = e.find("FPSController"))
            player->transform().setPosition({0.0f, 1.0f, 0.0f});
        e.destroy(e.find("Esagono"));
        for (int i = 0; i < 5; ++i) {
            GameObject* page = e.find("Canvas Intro/Panel/Panel" + std::to_string(i) + code);
            if (page && page->activeInHierarchy()) {
                page->setActive(false);
                if (GameObject* panel = e.find("Canvas Intro/Panel")) panel->setActive(false);
            }
        }
        // With no castle page showing (a castle the enigma controller does not know) the pages
        // still close, so the play button never leaves the player behind a panel.
        if (GameObject* panel = e.find("Canvas Intro/Panel"); panel && panel->activeSelf())
            panel->setActive(false);
        return;
    }
    if (const Castle* castle = castleBySceneName(progress::castello())) {
        const std::string path =
            "Canvas/Canvas Intro2/Panel/" + std::string(castle->introPanel) + code;
        if (GameObject* page = e.find(path)) page->setActive(false);
    }
    if (GameObject* panel = e.find("Canvas Intro2/Panel")) panel->setActive(false);
}

CASTELLI_REGISTER_COMPONENT(Play, [](auto& ops) { ops.add("play", &Play::play); });

}  // namespace castelli
