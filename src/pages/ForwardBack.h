// The page viewer of the in-depth scene "Approfondimenti". The open set is the first of
// "Canvas"/"Panel"/"bisaccia", "monteverde", "morra", "santangelo", "torella" that is active;
// besides its pages (each holding both languages as "TextIT" and "TextEN") it has one child
// "GameObject" with the set's "Back" and "Forward" buttons, so a set of C children ends at page
// C - 2. Paging switches a page together with its label in the stored language.
#pragma once

#include "platform/Component.h"

namespace castelli {

class ForwardBack : public ComponentOf<ForwardBack> {
  public:
    /// The page shown (0 is the first), shared by every viewer of this kind.
    static int contatore;

    /// The open page set, or nullptr.
    static GameObject* activeSet();

    void start() override;
    /// Back and Forward answer as the page allows.
    void update(float dt) override;

    /// The next page.
    void Forward();
    /// The previous page.
    void Backward();
    /// Hides the open set, lets every castle be chosen again and puts every set back on its
    /// first page.
    void Close();
};

}  // namespace castelli
