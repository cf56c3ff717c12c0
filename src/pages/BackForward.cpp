/*
 * Pages through the sets of pages under "Canvas/Panel" and closes them. Forward, Backward, Close
 * and update all go through forEachActiveSet, which finds the set on show for the stored language,
 * and they share the page index contatore. The buttons' state is refreshed in update each frame,
 * so turning a page only has to move the index. Close also gives the movement stick back.
 */
#include "pages/BackForward.h"

#include <string>

#include "navigation/MobileJoystick.h"
#include "navigation/Progress.h"
#include "pages/Paging.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"

namespace castelli {

// Static, so it outlives the component and the scene; start() and Close() set it back to the first
// page.
int BackForward::contatore = 0;

namespace {

constexpr std::string_view kLog = "PAGES";

GameObject* keyPanel() {
    return engine().find("Canvas/Panel");
}

}  // namespace

// Tries "Panel0" to "Panel2" with the language code appended, such as "Panel0IT", and runs `act`
// on those that are active in the hierarchy. i_tmp holds the number of the set being handled and
// keeps its last value when none is active.
template <class F>
void BackForward::forEachActiveSet(F&& act) {
    GameObject* panel = keyPanel();
    if (!panel) return;
    const std::string code = progress::languageCode();
    for (int k = 0; k < 3; ++k) {
        GameObject* set = panel->child("Panel" + std::to_string(k) + code);
        if (!set || !set->activeInHierarchy()) continue;
        i_tmp = k;
        act(*panel, *set);
    }
}

void BackForward::start() {
    contatore = 0;
    paging::setInteractable(childOf(keyPanel(), "Back"), false);
    if (GameObject* stick = engine().find("Canvas/MobileJoystick"))
        rg = stick->getComponent<MobileJoystick>();
}

void BackForward::update(float /*dt*/) {
    forEachActiveSet([](GameObject& panel, GameObject& set) {
        // The highest page index is two below the child count: a set with 6 children runs from
        // page 0 to page 4, which Forward logs as "of 5".
        paging::refreshButtons(contatore, static_cast<int>(set.childCount()) - 2,
                               panel.child("Back"), panel.child("Forward"));
    });
}

void BackForward::Forward() {
    forEachActiveSet([this](GameObject&, GameObject& set) {
        const int c = static_cast<int>(set.childCount());
        logDebug(kLog, "set " + std::to_string(i_tmp) + ", page " + std::to_string(contatore) +
                           " of " + std::to_string(c - 1));
        paging::turnPage(set, contatore, +1, c - 2);
    });
}

void BackForward::Backward() {
    forEachActiveSet([this](GameObject&, GameObject& set) {
        logDebug(kLog, "set " + std::to_string(i_tmp) + ", page " + std::to_string(contatore));
        paging::turnPage(set, contatore, -1, static_cast<int>(set.childCount()) - 2);
    });
}

void BackForward::Close() {
    logDebug(kLog, "closing on page " + std::to_string(contatore));
    // Switching the panel off makes its remaining sets inactive in the hierarchy, so the loop
    // closes just the first open one. With no set open it does nothing, yet the index is still
    // reset and the stick still released.
    forEachActiveSet([](GameObject& panel, GameObject& set) {
        paging::showPage(set, contatore, false);
        set.setActive(false);
        panel.setActive(false);
        for (const char* name : {"Back", "Forward", "Button (2)"})
            setActive(panel.child(name), false);
    });
    // Must come after the loop, which needs the old index to hide the page that was showing.
    contatore = 0;
    paging::setInteractable(childOf(keyPanel(), "Back"), false);
    // Looks the stick up again in case start() did not find it or the reference has since become
    // empty.
    if (!rg) {
        if (GameObject* stick = engine().find("Canvas/MobileJoystick"))
            rg = stick->getComponent<MobileJoystick>();
    }
    if (MobileJoystick* stick = rg.get()) {
        // The key's touch switched the stick off and also held it still; both are undone, or
        // the stick would be on but still give no movement.
        stick->Enable();
        stick->Resume();
    }
}

CASTELLI_REGISTER_COMPONENT(BackForward, [](auto& ops) {
    ops.add("Forward", &BackForward::Forward)
        .add("Backward", &BackForward::Backward)
        .add("Close", &BackForward::Close);
});
CASTELLI_REGISTER_STATE("BackForward.contatore",
                        [] { return nlohmann::json(BackForward::contatore); });
CASTELLI_REGISTER_FIELD(BackForward, "BackForward.i_tmp", "Canvas",
                        [](const BackForward& b) { return nlohmann::json(b.i_tmp); });

}  // namespace castelli
