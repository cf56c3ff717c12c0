// The page viewer of a rooms scene's in-depth panel "Canvas"/"PanelApprofondimenti", opened from
// the options panel (Approfondimenti_livelli.approfo). The set is the loaded castle's,
// pages key + language code ("morraIT"); it holds only its pages, one per language, so a set of
// C children ends at page C - 1. The panel's own "Back", "Forward" and "OK" page and close it.
#pragma once

#include "platform/Component.h"

namespace castelli {

class ForwardBisaccia : public ComponentOf<ForwardBisaccia> {
  public:
    /// The page shown (0 is the first), shared by every viewer of this kind.
    static int contatore;

    /// The loaded castle's set under "Canvas"/"PanelApprofondimenti" while it is shown, or
    /// nullptr (no castle's rooms loaded, set hidden or missing).
    static GameObject* activeSet();

    void start() override;
    /// Back and Forward answer as the page allows.
    void update(float dt) override;

    /// The next page.
    void Forward();
    /// The previous page.
    void Back();
    /// Hides the panel with its buttons and puts the set back on its first page.
    void Close();
};

}  // namespace castelli
