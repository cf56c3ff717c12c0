// What the page lets its browser test read back (a test sees the screen and the game's state
// but steers only with touches): where a UI element is drawn and the whole state, as JSON.
// Only the web build has it; the functions are called from the page's JavaScript.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace {

std::string gAnswer;  // kept until the next call, for the page to read

const char* answer(const nlohmann::json& value) {
    gAnswer = value.dump();
    return gAnswer.c_str();
}

}  // namespace

extern "C" {

/// Where a finger would press the UI element at `path`: its centre in the page's CSS pixels
/// from the canvas's top-left corner, and whether it is active, as {"x","y","active"}; null
/// when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* castelli_probe_ui(const char* path) {
    castelli::Engine& engine = castelli::engine();
    const castelli::GameObject* object = engine.find(path ? path : "");
    if (!object) return answer(nullptr);
    const glm::vec2 screen = engine.ui().canvasToScreen(castelli::uiRect(*object).center());
    return answer({{"x", screen.x},
                   {"y", float(engine.screenSize().y) - screen.y},
                   {"active", object->activeInHierarchy()}});
}

/// The game's state as `castelli run`'s dump writes it.
EMSCRIPTEN_KEEPALIVE const char* castelli_probe_state() {
    return answer(castelli::dumpState(castelli::engine()));
}
}
#endif
