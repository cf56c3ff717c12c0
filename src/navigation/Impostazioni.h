// The settings panel "Canvas"/"Impostazioni", opened from the options panel: one line per row
// of the settings table (its name, and "-" value "+" for a range or one button that steps a
// toggle or a choice), in pages when they do not all fit. Every press stores the value at once
// and puts it into effect.
//
// The component also puts the stored settings into effect when its scene is made.
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

class Impostazioni : public ComponentOf<Impostazioni> {
  public:
    int perPage = 1;  ///< rows shown on one page (set by the scene)
    int pagina = 0;   ///< the page shown

    void awake() override;
    /// Shows the settings panel at its first page.
    void Apri();
    /// Hides it.
    void Chiudi();
    /// One step up / down of the setting `key`.
    void Piu(const std::string& key);
    void Meno(const std::string& key);
    /// The next / the previous page.
    void Avanti();
    void Indietro();
    /// Writes every value and shows the rows of the page.
    void refresh();

  private:
    int pages() const;
};

}  // namespace castelli
