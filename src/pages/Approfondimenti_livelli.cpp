/*
 * Opens the in-depth panel of the loaded castle for ForwardBisaccia, which finds the page set
 * under the same name.
 */
#include "pages/Approfondimenti_livelli.h"

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "pages/Paging.h"
#include "platform/Engine.h"

namespace castelli {

void Approfondimenti_livelli::approfo() {
    GameObject* panel = engine().find("Canvas/PanelApprofondimenti");
    if (!panel) return;
    if (const Castle* castle = castleBySceneName(engine().activeSceneName()))
        setActive(panel->child(progress::withLanguage(castle->pagesKey)), true);
    panel->setActive(true);
    // ForwardBisaccia::Close switches these off one by one, so showing the panel alone would not
    // bring them back.
    for (const char* name : {"Back", "Forward", "OK"}) setActive(panel->child(name), true);
}

CASTELLI_REGISTER_COMPONENT(Approfondimenti_livelli, [](auto& ops) {
    ops.add("approfo", &Approfondimenti_livelli::approfo);
});

}  // namespace castelli
