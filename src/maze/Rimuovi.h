// The answer slot of the enigma board ("Canvas"/"Game Over"/"0", "1", ...): a click on a
// filled slot gives its letter back to the tile it came from.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Rimuovi : public ComponentOf<Rimuovi> {
  public:
    /// Empties the slot and makes the tile that filled it pressable and visible again.
    void Remove();
};

}  // namespace castelli
