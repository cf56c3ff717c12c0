/*
 * Shows and hides the overlay by switching the `Canvas` on the same object, leaving the object
 * itself active so that a lookup by name does not depend on whether the overlay shows. `awake`
 * hides it, and callers reach it through `showLoadingOverlay` or the component itself.
 */
#include "navigation/PermanentLoading.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {

void PermanentLoading::Enable() {
    if (Canvas* canvas = getComponent<Canvas>()) canvas->setEnabled(true);
}

void PermanentLoading::Disable() {
    if (Canvas* canvas = getComponent<Canvas>()) canvas->setEnabled(false);
}

bool PermanentLoading::showing() const {
    const Canvas* canvas = getComponent<Canvas>();
    // An enabled canvas is not enough: an inactive parent also makes this false.
    return canvas && canvas->enabled() && gameObject().activeInHierarchy();
}

void PermanentLoading::awake() {
    logDebug("PermanentLoading", "overlay hidden");
    Disable();
}

bool showLoadingOverlay() {
    GameObject* loading = engine().find("Loading");
    PermanentLoading* overlay = loading ? loading->getComponent<PermanentLoading>() : nullptr;
    // False means that the object or its component is missing, so the caller can go on without an
    // overlay.
    if (!overlay) return false;
    overlay->Enable();
    return true;
}

CASTELLI_REGISTER_COMPONENT(PermanentLoading, [](auto& ops) {
    ops.add("Enable", &PermanentLoading::Enable).add("Disable", &PermanentLoading::Disable);
});
CASTELLI_REGISTER_FIELD(PermanentLoading, "PermanentLoading.showing", "Loading",
                        [](const PermanentLoading& p) { return nlohmann::json(p.showing()); });

}  // namespace castelli
