/*
 * Pages through whichever castle's set is open. The operations and update look the set up again on
 * each call, so the only state kept between calls is the static contatore, which start and Close
 * put back to 0. Switching pages and checking limits are left to the paging helpers, and update
 * sets the two buttons again from contatore.
 */
#include "pages/ForwardBack.h"

#include <string>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "pages/Paging.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"

namespace castelli {

int ForwardBack::contatore = 0;

namespace {

constexpr std::string_view kLog = "PAGES";

GameObject* setsPanel() {
    return engine().find("Canvas/Panel");
}

int childCount(const GameObject& set) {
    return static_cast<int>(set.childCount());
}

}  // namespace

GameObject* ForwardBack::activeSet() {
    GameObject* panel = setsPanel();
    if (!panel) return nullptr;
    for (const Castle& castle : kCastles) {
        // A set counts as open only while it and its parents are active, so hiding the panel also
        // makes this return nullptr.
        GameObject* set = panel->child(castle.pagesKey);
        if (set && set->activeInHierarchy()) return set;
    }
    return nullptr;
}

void ForwardBack::start() {
    contatore = 0;
    paging::setInteractable(engine().findByName("Back"), false);
}

void ForwardBack::update(float /*dt*/) {
    GameObject* set = activeSet();
    if (!set) return;
    GameObject* controls = set->child("GameObject");
    // With 7 children, six pages and "GameObject", the last page is 7 - 2 = 5, "Testo5".
    paging::refreshButtons(contatore, childCount(*set) - 2,
                           controls ? controls->child("Back") : nullptr,
                           controls ? controls->child("Forward") : nullptr);
}

void ForwardBack::Forward() {
    GameObject* set = activeSet();
    if (!set) return;
    const int c = childCount(*set);
    logDebug(kLog, "page " + std::to_string(contatore) + " of a set of " + std::to_string(c));
    paging::turnPage(*set, contatore, +1, c - 2, progress::withLanguage("Text"));
}

void ForwardBack::Backward() {
    GameObject* set = activeSet();
    if (!set) return;
    logDebug(kLog, "page " + std::to_string(contatore));
    paging::turnPage(*set, contatore, -1, childCount(*set) - 2, progress::withLanguage("Text"));
}

void ForwardBack::Close() {
    if (GameObject* set = activeSet()) {
        // The counter still names the open page here, so this has to come before its reset to 0
        // below.
        paging::showPage(*set, contatore, false);
        set->setActive(false);
    }
    GameObject* panel = setsPanel();
    if (panel) {
        for (const char* name : {"Button", "Button (1)", "Button (2)", "Button (3)", "Button (4)"})
            paging::setInteractable(panel->child(name), true);
    }
    contatore = 0;
    if (!panel) return;
    for (const Castle& castle : kCastles) {
        // Runs for closed sets too. No language child is passed, so only the page object is
        // switched and its labels keep their flags.
        if (GameObject* set = panel->child(castle.pagesKey)) paging::showPage(*set, 0, true);
    }
}

CASTELLI_REGISTER_COMPONENT(ForwardBack, [](auto& ops) {
    ops.add("Forward", &ForwardBack::Forward)
        .add("Backward", &ForwardBack::Backward)
        .add("Close", &ForwardBack::Close);
});
CASTELLI_REGISTER_STATE("ForwardBack.contatore",
                        [] { return nlohmann::json(ForwardBack::contatore); });

}  // namespace castelli
