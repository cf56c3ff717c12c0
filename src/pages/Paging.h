// What the three page viewers share: a page set is an object whose children include the pages
// "Testo0", "Testo1", ... and maybe a few other children; one page shows at a time, and the
// page count comes from the number of children, never stored.
#pragma once

#include <string>
#include <string_view>

namespace castelli {

class GameObject;

namespace paging {

/// "Testo" + n.
std::string pageName(int n);
/// Shows or hides page `n` of `set` and, when `languageChild` is not empty, that child of it
/// ("TextIT"); a page that does not exist is skipped.
void showPage(GameObject& set, int n, bool shown, std::string_view languageChild = {});
/// Turns `set` one page forward (`step` > 0) or back from page `contatore`: forward stops on
/// the last page `lastPage`, back stops once the counter is below the first page (it may reach
/// -1, then shows nothing).
void turnPage(GameObject& set, int& contatore, int step, int lastPage,
              std::string_view languageChild = {});
/// Makes the button on `object` interactable or not (no object or no button: nothing).
void setInteractable(GameObject* object, bool interactable);
/// The frame rule of the Back and Forward buttons for a set whose last page is `lastPage`:
/// Back off on the first page, else Forward off on the last page, else both on.
void refreshButtons(int contatore, int lastPage, GameObject* back, GameObject* forward);

}  // namespace paging
}  // namespace castelli
