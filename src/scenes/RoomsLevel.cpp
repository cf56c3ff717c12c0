#include "platform/Scene.h"
#include "scenes/SceneParts.h"

namespace castelli {

void buildRoomsLevel(Scene& /*scene*/, GameObject& /*canvas*/, std::string_view /*castleScene*/) {}

}  // namespace castelli
