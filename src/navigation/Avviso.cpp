/*
 * Holds notices in a first-in, first-out queue whose front is either waiting or on show, as on_
 * tells. Each update moves only that front notice along, from delay to display to removal, while
 * show keeps on_, the picture and the label in step.
 */
#include "navigation/Avviso.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {

void Avviso::awake() {
    show(false);
}

void Avviso::mostra(std::string text, float seconds, float delay) {
    queue_.push_back({std::move(text), seconds, std::max(delay, 0.0f)});
}

std::string Avviso::attuale() const {
    return on_ && !queue_.empty() ? queue_.front().text : std::string();
}

bool Avviso::covered() const {
    return std::any_of(coperture.begin(), coperture.end(), [](const std::string& path) {
        const GameObject* cover = engine().find(path);
        return cover && cover->activeInHierarchy();
    });
}

void Avviso::update(float dt) {
    if (queue_.empty()) return;
    Notice& next = queue_.front();
    if (!on_) {
        // Returning before the delay is reduced freezes it while a panel covers the screen; a
        // notice already on show keeps counting down under a cover.
        if (covered()) return;
        // Only the front notice's delay runs, so it starts after the earlier ones have gone:
        // delays of 1 and 2 with 3-second displays bring the second up about 6 seconds in.
        next.delay -= dt;
        if (next.delay > 0.0f) return;
        if (GameObject* text = gameObject().child("Text")) {
            if (Text* label = text->getComponent<Text>()) label->text = next.text;
        }
        left_ = next.seconds;
        show(true);
        return;
    }
    left_ -= dt;
    if (left_ > 0.0f) return;
    queue_.pop_front();
    show(false);
}

void Avviso::show(bool on) {
    on_ = on;
    if (Image* face = getComponent<Image>()) face->setEnabled(on);
    if (GameObject* text = gameObject().child("Text")) {
        if (Text* label = text->getComponent<Text>()) label->setEnabled(on);
    }
}

Avviso* avvisoDellaScena() {
    GameObject* object = engine().find("Canvas/Avviso");
    return object ? object->getComponent<Avviso>() : nullptr;
}

CASTELLI_REGISTER_COMPONENT(Avviso, [](auto& ops) {
    ops.add("mostra", [](Avviso& self, const OpArg& arg) {
        if (const std::optional<std::string> text = opArgToString(arg)) self.mostra(*text);
    });
});
CASTELLI_REGISTER_FIELD(Avviso, "Avviso.attuale", "Avviso",
                        [](const Avviso& c) { return nlohmann::json(c.attuale()); });

}  // namespace castelli
