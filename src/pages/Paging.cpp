/*
 * Shows one page of a set at a time by switching child objects found by name. The caller owns the
 * counter: turnPage changes it through a reference, and refreshButtons only reads it.
 */
#include "pages/Paging.h"

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace castelli::paging {

std::string pageName(int n) {
    return "Testo" + std::to_string(n);
}

void showPage(GameObject& set, int n, bool shown, std::string_view languageChild) {
    GameObject* page = set.child(pageName(n));
    if (!page) return;
    page->setActive(shown);
    if (!languageChild.empty()) setActive(page->child(languageChild), shown);
}

void turnPage(GameObject& set, int& contatore, int step, int lastPage,
              std::string_view languageChild) {
    // With lastPage 5, page 4 still turns forward (4 > 4 is false) and page 5 does not.
    if (step > 0 ? contatore > lastPage - 1 : contatore < 0) return;
    showPage(set, contatore, false, languageChild);
    contatore += step > 0 ? 1 : -1;
    // Back from page 0 gives -1 and shows nothing; forward from there comes to 0 and shows
    // "Testo0" again.
    if (contatore >= 0 && contatore <= lastPage) showPage(set, contatore, true, languageChild);
}

void setInteractable(GameObject* object, bool interactable) {
    if (!object) return;
    if (Button* button = object->getComponent<Button>()) button->interactable = interactable;
}

void refreshButtons(int contatore, int lastPage, GameObject* back, GameObject* forward) {
    if (contatore == 0) {
        setInteractable(back, false);
        setInteractable(forward, true);
    } else if (contatore == lastPage) {
        setInteractable(forward, false);
        setInteractable(back, true);
    } else {
        setInteractable(back, true);
        setInteractable(forward, true);
    }
}

}  // namespace castelli::paging
