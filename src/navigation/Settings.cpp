/*
 * Opens and closes the options panel by firing triggers on the animator that awake() looks up.
 * Inside a level, Option() first switches the stick off and clears levelState().bolean, and
 * close_panel_option() undoes both, so the two calls belong in pairs. Outside a level only the
 * trigger is fired.
 */
#include "navigation/Settings.h"

#include "navigation/GameSettings.h"
#include "navigation/LevelState.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

void Settings::awake() {
    if (GameObject* canvas = engine().find("Canvas")) animator = canvas->getComponent<Animator>();
    paneldmd = engine().find("Canvas/Option");
}

bool Settings::insideLevel() {
    // The main menu's options panel (this game's own) is no level either.
    const std::string& scene = engine().activeSceneName();
    // Works by exclusion: a scene not listed here counts as a level, so a new menu scene must be
    // added.
    return scene != kHomeScene && scene != kApprofondimentiScene && scene != kAnimatePanelScene;
}

void Settings::bindStick() {
    // Looked up at each opening and closing; a level without the stick leaves rg empty and the
    // callers skip it.
    GameObject* stick = engine().find("Canvas/MobileJoystick");
    rg = stick ? stick->getComponent<MobileJoystick>() : nullptr;
}

void Settings::fire(std::string_view trigger) {
    if (Animator* a = animator.get()) {
        a->setTrigger(trigger);
    } else {
        logWarning("Settings", "no animator on \"Canvas\" for \"" + std::string(trigger) + "\"");
    }
}

void Settings::Option() {
    if (insideLevel()) {
        bindStick();
        logDebug("Settings", "Ingranaggio False");
        if (MobileJoystick* stick = rg.get()) stick->Disable();
        levelState().bolean = false;
        // The player's setting: the world and every level clock hold still behind the panel.
        if (settings::pauseWithOptions()) engine().setPaused(true);
    }
    fire("Option");
}

void Settings::close_panel_option() {
    if (insideLevel()) {
        bindStick();
        if (MobileJoystick* stick = rg.get()) stick->Enable();
        levelState().bolean = true;
        // Unpauses without asking pauseWithOptions(), so turning that setting off while the panel
        // is open cannot leave the engine paused.
        engine().setPaused(false);
        logDebug("Settings", "Ingranaggio True");
    }
    fire("Close_option");
}

CASTELLI_REGISTER_COMPONENT(Settings, [](auto& ops) {
    ops.add("Option", &Settings::Option).add("close_panel_option", &Settings::close_panel_option);
});

}  // namespace castelli
