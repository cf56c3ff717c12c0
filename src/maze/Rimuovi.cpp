/*
 * Undoes `Risposta::lettera` for one slot: the name its label took from the tile leads back to
 * that tile, which becomes pressable and shows its letter again, while the slot is emptied.
 */
#include "maze/Rimuovi.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace castelli {

void Rimuovi::Remove() {
    GameObject& slot = gameObject();
    if (Button* button = slot.getComponent<Button>()) button->interactable = false;
    GameObject* textObject = slot.childAt(0);
    Text* text = textObject ? textObject->getComponent<Text>() : nullptr;
    if (!text) {
        logWarning("ENIGMA", "slot '" + slot.name() + "' has no label");
        return;
    }
    // The slot's label was renamed after the tile that filled it ("L0"); an empty slot gives
    // nothing back.
    if (!text->text.empty()) {
        GameObject* board = engine().find("Canvas/Game Over");
        if (GameObject* tile = board ? board->child(textObject->name()) : nullptr) {
            if (Button* button = tile->getComponent<Button>()) {
                button->interactable = true;
                button->setEnabled(true);
            }
            if (GameObject* label = tile->child("Text")) label->setActive(true);
        }
    }
    textObject->setActive(false);
    // Empty text is what marks the slot as free for `lettera` and as '-' for `RispAnagramma`.
    text->text.clear();
}

CASTELLI_REGISTER_COMPONENT(Rimuovi, [](auto& ops) { ops.add("Remove", &Rimuovi::Remove); });

}  // namespace castelli
