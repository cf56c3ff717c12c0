// The language: "IT" on the first run, switched by the language button, and the language
// button and the labels of the two menu screens kept in step with the stored language.
//
// The language button is "Canvas"/"Option"/"Button (2)" in "Home" and "Canvas"/"Panel"/"Button"
// in the main menu; its "Image (1)" shows the current language's flag and its "Image" the other.
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

class Lingua : public ComponentOf<Lingua> {
  public:
    std::string Italiano = "flag_it";  ///< picture of the Italian flag
    std::string Inglese = "flag_uk";   ///< picture of the English flag
    std::string lenguage;              ///< the code this component last read or set

    /// Switches between "IT" and "EN" (from this component's own copy) and stores it.
    void changeLingua();

    void awake() override;
    void update(float dt) override;
};

}  // namespace castelli
