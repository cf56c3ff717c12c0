/*
 * Keeps one instance alive across scene loads and destroys surplus copies. The survivor's
 * panel_info remembers that the home scene has loaded once, so "Info" is hidden from the second
 * load on.
 */
#include "navigation/GlobalScript.h"

#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"

namespace castelli {

void GlobalScript::awake() {
    const auto all = engine().findObjectsOfType<GlobalScript>(true);
    int others = 0;
    for (const GlobalScript* g : all) {
        // Copies already on their way out do not count: of two waking together, the first drops
        // itself and the second, seeing none left, stays.
        if (g != this && !g->duplicate_ && !g->gameObject().destroyPending()) ++others;
    }
    if (others == 0) {
        logDebug("GlobalScript", "kept for the run");
        engine().dontDestroyOnLoad(gameObject());
    } else {
        logDebug("GlobalScript", "one exists already; this copy goes");
        duplicate_ = true;
        engine().destroy(gameObject());
    }
}

void GlobalScript::onSceneLoaded(std::string_view sceneName) {
    if (duplicate_ || sceneName != kHomeScene) return;
    GameObject* info = engine().find("Info");
    info_panel = info;
    if (panel_info && info) info->setActive(false);
    panel_info = true;
}

CASTELLI_REGISTER_COMPONENT(GlobalScript);
CASTELLI_REGISTER_STATE("GlobalScript.panel_info", [] {
    for (const GlobalScript* g : engine().findObjectsOfType<GlobalScript>(true)) {
        // Skips a copy awaiting destruction, whose panel_info is not the run's.
        if (!g->gameObject().destroyPending()) return nlohmann::json(g->panel_info);
    }
    return nlohmann::json(false);
});

}  // namespace castelli
