// The story introduction of a level, written once as the scene starts into
// "Canvas"/"Introduzione"/"Image"/"Text" in the player's language with the castle's name; its
// close button starts the level clock.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace castelli {

class Introduzione : public ComponentOf<Introduzione> {
  public:
    ObjectRef panelintroduzione;  ///< "Canvas"/"Introduzione"
    ComponentRef<Text> domand;    ///< "Canvas"/"Introduzione"/"Image"/"Text"
    std::string domandaappoggio;  ///< the introduction text last written

    /// Writes the introduction: once, before the scene's first frame, when every component of
    /// the scene has been made (so the level's start has settled the enigma it shows).
    void start() override;
    /// Closes the introduction and starts the level clock.
    void Chiusura();

    /// The dungeon's introduction for `castleName` (a scene name) and `riddle`.
    static std::string dungeonText(std::string_view castleName, std::string_view riddle,
                                   bool italian);
    /// The rooms' introduction for `castleName` (a scene name).
    static std::string roomsText(std::string_view castleName, bool italian);
};

}  // namespace castelli
