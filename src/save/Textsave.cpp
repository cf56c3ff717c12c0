/*
 * Looks the label up by path through the engine, not on its own object; a missing holder or label
 * changes nothing.
 */
#include "save/Textsave.h"

#include "navigation/Progress.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace castelli {

void Textsave::start() {
    GameObject* holder = engine().find("Salvato/Text");
    if (Text* label = holder ? holder->getComponentInChildren<Text>(true) : nullptr)
        label->text = progress::italian() ? "Salvato" : "Saved";
}

CASTELLI_REGISTER_COMPONENT(Textsave);

}  // namespace castelli
