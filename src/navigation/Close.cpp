/*
 * Finds the two panels and the stick by path, keeps the references and restores movement when the
 * riddle panel is closed.
 */
#include "navigation/Close.h"

#include "platform/Engine.h"

namespace castelli {

void Close::bind() {
    Engine& e = engine();
    if (!paneldmd) paneldmd = e.find("Canvas/DomandaFinale");
    if (!pannello) pannello = e.find("Canvas/Pannello");
    if (!rg) {
        if (GameObject* stick = e.find("Canvas/MobileJoystick"))
            rg = stick->getComponent<MobileJoystick>();
    }
}

void Close::awake() {
    bind();
}

void Close::exit() {
    // Retries whatever awake did not find; references already held are not searched for again.
    bind();
    MobileJoystick* stick = rg.get();
    if (stick) stick->setEnabled(true);
    if (GameObject* panel = paneldmd.get()) panel->setActive(false);
    if (GameObject* panel = pannello.get()) panel->setActive(false);
    if (stick) stick->registerAxes();
}

CASTELLI_REGISTER_COMPONENT(Close, [](auto& ops) { ops.add("exit", &Close::exit); });

}  // namespace castelli
