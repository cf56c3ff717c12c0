/*
 * Fills the label sitting beside the component from the language preference; without a label
 * nothing happens.
 */
#include "save/Textsalva.h"

#include "navigation/Progress.h"
#include "platform/Ui.h"

namespace castelli {

void Textsalva::start() {
    if (Text* label = getComponent<Text>()) label->text = progress::italian() ? "Salvato" : "Saved";
}

CASTELLI_REGISTER_COMPONENT(Textsalva);

}  // namespace castelli
