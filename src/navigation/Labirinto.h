// The level router: sends a castle to the dungeon while its level 1 is not solved, and to its
// rooms scene (in the background, behind the loading overlay) once it is.
#pragma once

#include <string>

#include "navigation/PermanentLoading.h"
#include "platform/Component.h"

namespace castelli {

class Labirinto : public ComponentOf<Labirinto> {
  public:
    ComponentRef<PermanentLoading> Load;  ///< the overlay found in the current scene

    /// Routes the castle whose scene name is `castello`.
    void LoadLabirinto(std::string castello);
};

}  // namespace castelli
