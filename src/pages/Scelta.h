// The castle choice of the in-depth scene "Approfondimenti": a castle's pages button opens its
// page set on the first page, in the stored language, and the other four castles' buttons stop
// answering until the set is closed (ForwardBack.Close).
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

class Scelta : public ComponentOf<Scelta> {
  public:
    /// Opens the page set of the castle whose pages key is `castle` ("morra"); any other text
    /// does nothing.
    void Castello(std::string castle);
};

}  // namespace castelli
