/*
 * Answers whether the back key went down, lets one panel take it for the rest of the frame, and
 * hands saving and quitting on to the save component and the engine.
 */
#include "navigation/SceneFlow.h"

#include <cstdint>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

namespace {
// A claim needs no reset, since it stops matching once frameCount moves on; -1 means none was made
// yet.
std::int64_t claimedFrame = -1;  // the frame whose back key a panel has taken
}  // namespace

bool backKeyDown() {
    if (claimedFrame == engine().frameCount()) return false;
    return input().keyDown(Key::Escape) || input().keyDown(Key::Back);
}

bool claimBackKey() {
    // A second claim in the same frame fails here.
    if (!backKeyDown()) return false;
    claimedFrame = engine().frameCount();
    return true;
}

void saveLevelInProgress() {
    GameObject* canvas = engine().find("Canvas");
    Component* save = canvas ? canvas->getComponent("Salvataggio") : nullptr;
    if (!save) {
        logDebug("Navigation", "no save component: the level is not kept");
        return;
    }
    callOperation(*save, "Save");
}

void quitGame() {
    logDebug("Navigation", "quit");
    engine().quit();
}

}  // namespace castelli
