/*
 * Keeps the language choice in two places: the stored code, which the rest of the game reads, and
 * the component's own copy `lenguage`. `awake` brings the two together, `changeLingua` flips the
 * copy and stores the result, and `update` redraws flags and labels from the stored code each
 * frame, so a switch needs no further call to become visible.
 */
#include "navigation/Lingua.h"

#include <array>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

void showPicture(GameObject* object, const std::string& picture) {
    if (!object) return;
    if (Image* image = object->getComponent<Image>()) image->picture = picture;
}

void showLanguageChildren(GameObject* object, bool italian) {
    if (!object) return;
    if (GameObject* en = object->child("TextEN")) en->setActive(!italian);
    if (GameObject* it = object->child("TextIT")) it->setActive(italian);
}

}  // namespace

void Lingua::awake() {
    lenguage = std::string(kItalian);
    const std::string stored = progress::languageCode();
    // Only an empty code is replaced by the default; another stored code is kept, even one that is
    // neither "IT" nor "EN".
    if (stored.empty()) {
        progress::setLanguageCode(kItalian);
    } else {
        lenguage = stored;
    }
}

void Lingua::changeLingua() {
    // Whatever is not "IT" turns into "IT": "IT" gives "EN", "EN" gives "IT", and an unknown code
    // also gives "IT".
    lenguage = std::string(lenguage == kItalian ? kEnglish : kItalian);
    progress::setLanguageCode(lenguage);
}

void Lingua::update(float /*dt*/) {
    Engine& e = engine();
    const std::string stored = progress::languageCode();
    logDebug("Lingua", stored);
    // An unknown code counts as English here, for the flags as well as for the labels.
    const bool italian = stored == kItalian;
    const std::string& current = italian ? Italiano : Inglese;
    const std::string& other = italian ? Inglese : Italiano;
    if (e.activeSceneName() == kHomeScene) {
        showPicture(e.find("Canvas/Option/Button (2)/Image (1)"), current);
        showPicture(e.find("Canvas/Option/Button (2)/Image"), other);
        for (const char* name : {"Button", "Button (1)", "Button (2)"})
            showLanguageChildren(e.find(std::string("Canvas/Option/") + name), italian);
    } else {
        // Every scene other than "Home" is treated as the main menu; objects that are not found
        // are skipped by the helpers.
        showPicture(e.find("Canvas/Panel/Button/Image (1)"), current);
        showPicture(e.find("Canvas/Panel/Button/Image"), other);
        for (const char* name : {"Dismiis", "Setting", "Quit", "Share"})
            showLanguageChildren(e.find(std::string("Canvas/Panel/") + name), italian);
    }
}

CASTELLI_REGISTER_COMPONENT(Lingua,
                            [](auto& ops) { ops.add("changeLingua", &Lingua::changeLingua); });
CASTELLI_REGISTER_FIELD(Lingua, "Lingua.lenguage", "",
                        [](const Lingua& l) { return nlohmann::json(l.lenguage); });

}  // namespace castelli
