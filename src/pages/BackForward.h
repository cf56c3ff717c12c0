// The page viewer of the wrong keys' page sets in a rooms scene: "Canvas"/"Panel"/"Panel" + k +
// language code, k = 0, 1, 2, shown by the pick-up trigger when a wrong key is touched. Each set
// holds its pages (one set per language, so pages have no language children) and one more child,
// so a set of C children ends at page C - 2. The buttons "Back", "Forward" and "Button (2)"
// (close) of "Canvas"/"Panel" serve the three sets; closing gives the movement stick back.
#pragma once

#include "platform/Component.h"

namespace castelli {

class MobileJoystick;

class BackForward : public ComponentOf<BackForward> {
  public:
    /// The page shown (0 is the first), shared by every viewer of this kind.
    static int contatore;

    int i_tmp = -1;                   ///< number of the last shown set an operation found
    ComponentRef<MobileJoystick> rg;  ///< the movement stick "Canvas"/"MobileJoystick"

    void start() override;
    /// Back and Forward answer as the page allows.
    void update(float dt) override;

    /// The next page.
    void Forward();
    /// The previous page.
    void Backward();
    /// Hides the set, its panel and buttons, and lets the player walk again.
    void Close();

  private:
    template <class F>
    void forEachActiveSet(F&& act);
};

}  // namespace castelli
