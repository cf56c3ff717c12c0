#include "scenes/SceneParts.h"

#include "platform/Scene.h"

namespace castelli {

void buildLabirintoPlayer(Scene& /*scene*/, GameObject& /*canvas*/) {}

}  // namespace castelli
