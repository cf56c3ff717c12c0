/*
 * Pages through the in-depth set that belongs to the active scene, found again on each call from
 * the scene name and the language code. Forward, Back and update do nothing while that set is
 * hidden, whereas Close still hides the panel and its buttons. The static contatore holds the page
 * between calls and is passed by reference to paging::turnPage, which changes it.
 */
#include "pages/ForwardBisaccia.h"

#include <string>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "pages/Paging.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"

namespace castelli {

int ForwardBisaccia::contatore = 0;

namespace {

constexpr std::string_view kLog = "PAGES";

GameObject* inDepthPanel() {
    return engine().find("Canvas/PanelApprofondimenti");
}

/// The loaded castle's set, shown or not.
GameObject* castleSet() {
    const Castle* castle = castleBySceneName(engine().activeSceneName());
    if (!castle) return nullptr;
    return childOf(inDepthPanel(), progress::withLanguage(castle->pagesKey));
}

}  // namespace

GameObject* ForwardBisaccia::activeSet() {
    GameObject* set = castleSet();
    return set && set->activeInHierarchy() ? set : nullptr;
}

void ForwardBisaccia::start() {
    contatore = 0;
    paging::setInteractable(childOf(inDepthPanel(), "Back"), false);
}

void ForwardBisaccia::update(float /*dt*/) {
    GameObject* set = activeSet();
    if (!set) return;
    GameObject* panel = inDepthPanel();
    // The set has no child besides its pages: 5 children are "Testo0" to "Testo4", so the last
    // page is 5 - 1 = 4.
    paging::refreshButtons(contatore, static_cast<int>(set->childCount()) - 1,
                           childOf(panel, "Back"), childOf(panel, "Forward"));
}

void ForwardBisaccia::Forward() {
    GameObject* set = activeSet();
    if (!set) return;
    const int c = static_cast<int>(set->childCount());
    logDebug(kLog, "page " + std::to_string(contatore) + " of a set of " + std::to_string(c));
    paging::turnPage(*set, contatore, +1, c - 1);
}

void ForwardBisaccia::Back() {
    GameObject* set = activeSet();
    if (!set) return;
    logDebug(kLog, "page " + std::to_string(contatore));
    paging::turnPage(*set, contatore, -1, static_cast<int>(set->childCount()) - 1);
}

void ForwardBisaccia::Close() {
    // activeSet needs the panel still active, so the set is dealt with before the panel is hidden.
    if (GameObject* set = activeSet()) {
        paging::showPage(*set, contatore, false);
        set->setActive(false);
        // Comes after the hiding call: with contatore at 0 both act on "Testo0", which must end up
        // active for the next opening.
        paging::showPage(*set, 0, true);
    }
    GameObject* panel = inDepthPanel();
    for (const char* name : {"Back", "Forward", "OK"}) setActive(childOf(panel, name), false);
    setActive(panel, false);
    // update skips a hidden set, so Back is switched off here to match page 0.
    paging::setInteractable(childOf(panel, "Back"), false);
    contatore = 0;
}

CASTELLI_REGISTER_COMPONENT(ForwardBisaccia, [](auto& ops) {
    ops.add("Forward", &ForwardBisaccia::Forward)
        .add("Back", &ForwardBisaccia::Back)
        .add("Close", &ForwardBisaccia::Close);
});
CASTELLI_REGISTER_STATE("ForwardBisaccia.contatore",
                        [] { return nlohmann::json(ForwardBisaccia::contatore); });

}  // namespace castelli
