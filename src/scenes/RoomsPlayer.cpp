#include "scenes/SceneParts.h"

#include "platform/Scene.h"

namespace castelli {

void buildRoomsPlayer(Scene& /*scene*/, GameObject& /*canvas*/, std::string_view /*castleScene*/) {}

}  // namespace castelli
