// The help button of the enigma board: shows the hint label "Canvas"/"Game Over"/"Text1" for
// two seconds.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

namespace castelli {

class Aiuto : public ComponentOf<Aiuto> {
  public:
    ObjectRef Game_Over;           ///< "Canvas"/"Game Over"
    ComponentRef<Text> gameover1;  ///< "Canvas"/"Game Over"/"Text1"

    /// Shows the hint; it goes off two seconds later (a second press schedules a second
    /// switch-off, and the first one already hides it).
    void Help();
    /// Hides the hint.
    void Close();
};

}  // namespace castelli
