// The word on the "saved" popup: the label of its own object reads "Salvato" in Italian,
// "Saved" otherwise, set once before its first frame.
#pragma once

#include "platform/Component.h"

namespace castelli {

class Textsalva : public ComponentOf<Textsalva> {
  public:
    void start() override;
};

}  // namespace castelli
