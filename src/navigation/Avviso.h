// A short notice of the heads-up display: a line on its own panel at the top of the screen,
// shown for a few seconds ("Partita ripresa", "Hai trovato la chiave!", a letter that moved).
// Notices wait their turn, and wait while a panel named in `coperture` covers the screen (an
// introduction), so that the player sees each one.
//
// The component sits on the notice's object, which stays active; its picture and its label
// "Text" are shown only while a notice is on.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace castelli {

class Avviso : public ComponentOf<Avviso> {
  public:
    /// Seconds a notice stays, unless told otherwise.
    static constexpr float kSeconds = 3.0f;

    std::vector<std::string> coperture;  ///< paths of panels that hold notices back while shown

    void awake() override;
    void update(float dt) override;

    /// Shows `text` for `seconds`, once `delay` seconds have passed and the notices before it
    /// are over.
    void mostra(std::string text, float seconds = kSeconds, float delay = 0.0f);
    /// The text on show; "" when none is.
    std::string attuale() const;

  private:
    struct Notice {
        std::string text;
        float seconds = kSeconds;
        float delay = 0.0f;
    };
    void show(bool on);
    bool covered() const;

    std::deque<Notice> queue_;
    float left_ = 0.0f;  // seconds the notice on show has left
    bool on_ = false;
};

/// The notice of the loaded scene ("Canvas"/"Avviso"), or nullptr when it has none.
Avviso* avvisoDellaScena();

}  // namespace castelli
