/*
 * Opens the page set named by a castle's key on its first page and locks the page buttons of the
 * other castles, doing nothing for an unknown key.
 */
#include "pages/Scelta.h"

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "pages/Paging.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

void Scelta::Castello(std::string castle) {
    const Castle* chosen = castleByPagesKey(castle);
    if (!chosen) {
        logDebug("PAGES", "'" + castle + "' is no castle's pages key");
        return;
    }
    GameObject* panel = engine().find("Canvas/Panel");
    if (!panel) return;
    if (GameObject* set = panel->child(castle)) {
        set->setActive(true);
        paging::showPage(*set, 0, true, progress::withLanguage("Text"));
    }
    for (const Castle& other : kCastles) {
        // Compares addresses, so castleByPagesKey must return the element of kCastles itself; a
        // copy would lock the chosen button too.
        if (&other != chosen) paging::setInteractable(panel->child(other.pagesButton), false);
    }
}

CASTELLI_REGISTER_COMPONENT(Scelta, [](auto& ops) { ops.add("Castello", &Scelta::Castello); });

}  // namespace castelli
