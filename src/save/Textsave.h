// The word on the "saved" popup, found from anywhere: the first label at or below
// "Salvato"/"Text" reads "Salvato" in Italian, "Saved" otherwise, set once before the
// component's first frame.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Textsave : public ComponentOf<Textsave> {
  public:
    void start() override;
};

}  // namespace castelli
