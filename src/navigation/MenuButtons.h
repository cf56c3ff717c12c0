// The buttons of the main menu: play, in-depth pages and quit.
#pragma once

#include "platform/Component.h"

namespace castelli {

/// The play button of the main menu; the back key in the main menu quits the game.
class Gioca : public ComponentOf<Gioca> {
  public:
    /// Loads "Home" at the end of the frame.
    void LoadHome();
    void update(float dt) override;
};

/// The in-depth button of the main menu.
class Approfondimenti : public ComponentOf<Approfondimenti> {
  public:
    /// Loads "Approfondimenti" at the end of the frame.
    void Approfondimento();
};

/// A quit button.
class Esci : public ComponentOf<Esci> {
  public:
    void Exit();
};

/// A quit button (the same as Esci, for the screens that use this one).
class ApplicationManager : public ComponentOf<ApplicationManager> {
  public:
    void Quit();
};

}  // namespace castelli
