#include "scenes/SceneParts.h"

#include "platform/Scene.h"

namespace castelli {

void buildLabirintoMaze(Scene& /*scene*/, GameObject& /*canvas*/) {}

}  // namespace castelli
