#include "scenes/SceneParts.h"

#include "platform/Scene.h"

namespace castelli {

void buildLabirintoQuiz(Scene& /*scene*/, GameObject& /*canvas*/) {}

}  // namespace castelli
