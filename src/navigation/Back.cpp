/*
 * Chooses the destination from the active scene's name, then clears level state only as far as
 * that scene requires.
 */
#include "navigation/Back.h"

#include "navigation/LevelState.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

void Back::Backhome() {
    Engine& e = engine();
    // A copy taken before any load, so the tests after loadScene still refer to the scene being
    // left.
    const std::string scene = e.activeSceneName();
    logDebug("Back", scene);
    if (scene == kApprofondimentiScene || scene == kHomeScene) {
        e.loadScene(kAnimatePanelScene);
        return;
    }
    if (scene == kLabirintoScene) saveLevelInProgress();  // as the back key keeps it
    e.loadScene(kHomeScene);
    if (scene == kLabirintoScene) {
        e.destroy(e.find("Risposta_object"));
        return;
    }
    // Reached from any scene not handled above, so an unrecognised name also gets the full reset.
    progress::setLoad(1);
    LevelState& level = levelState();
    level.bolean = false;
    level.Timer = 0.0f;
    e.destroy(e.find("Risposta_object"));
    level.appoggio.reset();
    e.destroy(e.find("Loading"));
}

CASTELLI_REGISTER_COMPONENT(Back, [](auto& ops) { ops.add("Backhome", &Back::Backhome); });

}  // namespace castelli
