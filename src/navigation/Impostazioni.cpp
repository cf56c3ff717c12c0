/*
 * Drives the settings panel: a press changes a setting or the page number, then refresh() rewrites
 * the lines from the settings table and the store. The component holds the page size and page
 * number but no copy of the values. Each line object is found by its setting's key, so a row whose
 * key has no matching object in the scene is skipped.
 */
#include "navigation/Impostazioni.h"

#include <algorithm>

#include "navigation/GameSettings.h"
#include "navigation/Progress.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

constexpr std::string_view kPanel = "Canvas/Impostazioni";

// The label may sit on the object itself or on its child "Text"; with neither, nothing is written.
void setText(GameObject* object, const std::string& text) {
    if (!object) return;
    Text* label = object->getComponent<Text>();
    if (!label) {
        GameObject* child = object->child("Text");
        label = child ? child->getComponent<Text>() : nullptr;
    }
    if (label) label->text = text;
}

void setInteractable(GameObject* object, bool on) {
    if (Button* b = object ? object->getComponent<Button>() : nullptr) b->interactable = on;
}

}  // namespace

void Impostazioni::awake() {
    settings::apply();
}

int Impostazioni::pages() const {
    const int count = static_cast<int>(settings::rows().size());
    // Rounds up: 11 rows at 4 per page give (11 + 3) / 4 = 3 pages, the last with 3 rows.
    return std::max(1, (count + perPage - 1) / std::max(perPage, 1));
}

void Impostazioni::Apri() {
    GameObject* panel = engine().find(kPanel);
    if (!panel) {
        logWarning("SETTINGS", "this scene has no settings panel");
        return;
    }
    pagina = 0;
    panel->setActive(true);
    refresh();
}

void Impostazioni::Chiudi() {
    if (GameObject* panel = engine().find(kPanel)) panel->setActive(false);
}

// A key that names no row changes nothing; the panel is still redrawn.
void Impostazioni::Piu(const std::string& key) {
    if (const settings::Row* row = settings::find(key)) settings::step(*row, true);
    refresh();
}

void Impostazioni::Meno(const std::string& key) {
    if (const settings::Row* row = settings::find(key)) settings::step(*row, false);
    refresh();
}

void Impostazioni::Avanti() {
    pagina = std::min(pagina + 1, pages() - 1);
    refresh();
}

void Impostazioni::Indietro() {
    pagina = std::max(pagina - 1, 0);
    refresh();
}

void Impostazioni::refresh() {
    GameObject* panel = engine().find(kPanel);
    GameObject* list = panel ? panel->child("Righe") : nullptr;
    if (!list) return;
    // An empty language code shows the Italian labels.
    const bool it = progress::italian() || progress::languageCode().empty();
    const auto rows = settings::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const settings::Row& row = rows[i];
        GameObject* line = list->child(row.key);
        if (!line) continue;
        // Whole-number division gives the row's page: at 4 per page, rows 4 to 7 belong to page 1,
        // which the panel numbers 2.
        line->setActive(static_cast<int>(i) / std::max(perPage, 1) == pagina);
        setText(line->child("Nome"), std::string(it ? row.italian : row.english));
        setText(line->child("Valore"), settings::shown(row, it));
        // Only a range stops at its ends, so only its buttons are switched off there; toggles and
        // choices go round and theirs are left alone.
        if (row.kind == settings::Kind::Range) {
            const int v = settings::value(row);
            setInteractable(line->child("Meno"), v > row.min);
            setInteractable(line->child("Piu"), v < row.max);
        }
    }
    setText(panel->child("Pagina"), std::to_string(pagina + 1) + " / " + std::to_string(pages()));
    setInteractable(panel->child("Indietro"), pagina > 0);
    setInteractable(panel->child("Avanti"), pagina + 1 < pages());
}

CASTELLI_REGISTER_COMPONENT(Impostazioni, [](auto& ops) {
    ops.add("Apri", &Impostazioni::Apri)
        .add("Chiudi", &Impostazioni::Chiudi)
        .add("Piu", &Impostazioni::Piu)
        .add("Meno", &Impostazioni::Meno)
        .add("Avanti", &Impostazioni::Avanti)
        .add("Indietro", &Impostazioni::Indietro);
});

}  // namespace castelli
