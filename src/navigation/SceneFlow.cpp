/*
 * Answers the poll for the shared back keys and passes a quit to the engine, logging it first.
 */
#include "navigation/SceneFlow.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

bool backKeyDown() {
    return input().keyDown(Key::Escape) || input().keyDown(Key::Back);
}

void quitGame() {
    logDebug("Navigation", "quit");
    engine().quit();
}

}  // namespace castelli
