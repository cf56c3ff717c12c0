#include "scenes/SceneParts.h"

#include "platform/Scene.h"

namespace castelli {

void buildLabirintoEnigma(Scene& /*scene*/, GameObject& /*canvas*/) {}

}  // namespace castelli
