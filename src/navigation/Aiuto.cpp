/*
 * Switches the hint label on and schedules its switch-off, finding the label afresh on each press.
 */
#include "navigation/Aiuto.h"

#include "platform/Engine.h"

namespace castelli {

void Aiuto::Help() {
    Game_Over = engine().find("Canvas/Game Over");
    GameObject* panel = Game_Over.get();
    GameObject* hint = panel ? panel->child("Text1") : nullptr;
    gameover1 = hint ? hint->getComponent<Text>() : nullptr;
    if (Text* label = gameover1.get()) label->setEnabled(true);
    invoke("Close", 2.0f);
}

void Aiuto::Close() {
    // gameover1 is null when Help found no panel or label, and nothing happens then.
    if (Text* label = gameover1.get()) label->setEnabled(false);
}

CASTELLI_REGISTER_COMPONENT(Aiuto, [](auto& ops) {
    ops.add("Help", &Aiuto::Help).add("Close", &Aiuto::Close);
});

}  // namespace castelli
