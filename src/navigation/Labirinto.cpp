/*
 * Chooses the scene for a castle by its stored level 1 mark: the dungeon is loaded directly, the
 * rooms in the background once the overlay "Loading" and its picture in the player's language are
 * switched on. A missing overlay, panel or picture is skipped and the load still goes ahead.
 */
#include "navigation/Labirinto.h"

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

void Labirinto::LoadLabirinto(std::string castello) {
    if (!progress::levelOneComplete(castello)) {
        logDebug("Labirinto", "1");
        engine().loadScene(kLabirintoScene);
        return;
    }
    logDebug("Labirinto", "2");
    if (GameObject* loading = engine().find("Loading")) {
        Load = loading->getComponent<PermanentLoading>();
        if (PermanentLoading* overlay = Load.get()) overlay->Enable();
        if (GameObject* panel = loading->child("Panel")) {
            const char* picture = progress::italian() ? "ImageIT" : "ImageEN";
            if (GameObject* image = panel->child(picture)) image->setActive(true);
        }
    } else {
        logDebug("Labirinto", "no loading overlay in this scene");
    }
    // Stored before the load is asked for, because `Introduzione::start` reads the castle's name
    // from here in the rooms scene.
    progress::setCastello(castello);
    engine().loadSceneAsync(castello);
}

CASTELLI_REGISTER_COMPONENT(Labirinto,
                            [](auto& ops) { ops.add("LoadLabirinto", &Labirinto::LoadLabirinto); });

}  // namespace castelli
