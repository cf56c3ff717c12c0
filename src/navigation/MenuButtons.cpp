#include "navigation/MenuButtons.h"

#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/StateRegistry.h"

namespace castelli {

void Gioca::LoadHome() {
    engine().loadScene(kHomeScene);
}

void Gioca::update(float /*dt*/) {
    if (backKeyDown()) quitGame();
}

void Approfondimenti::Approfondimento() {
    engine().loadScene(kApprofondimentiScene);
}

void Esci::Exit() {
    quitGame();
}

void ApplicationManager::Quit() {
    quitGame();
}

CASTELLI_REGISTER_COMPONENT(Gioca, [](auto& ops) { ops.add("LoadHome", &Gioca::LoadHome); });
CASTELLI_REGISTER_COMPONENT(Approfondimenti, [](auto& ops) {
    ops.add("Approfondimento", &Approfondimenti::Approfondimento);
});
CASTELLI_REGISTER_COMPONENT(Esci, [](auto& ops) { ops.add("Exit", &Esci::Exit); });
// Whether a quit button (or the back key of the main menu) has asked the program to stop.
CASTELLI_REGISTER_STATE("ApplicationManager.quit",
                        [] { return nlohmann::json(engine().quitRequested()); });
CASTELLI_REGISTER_COMPONENT(ApplicationManager,
                            [](auto& ops) { ops.add("Quit", &ApplicationManager::Quit); });

}  // namespace castelli
