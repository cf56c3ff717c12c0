/*
 * Builds the story text shown before a level and starts the level clock once the player closes it.
 * start() picks the dungeon or the rooms wording by the active scene, keeps the result in
 * domandaappoggio, writes it to the label and only then shows the panel. Chiusura() hides the
 * panel and sets the clock flag in the shared levelState().
 */
#include "navigation/Introduzione.h"

#include "navigation/LevelState.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/StateRegistry.h"

namespace castelli {

std::string Introduzione::dungeonText(std::string_view castleName, std::string_view riddle,
                                      bool italian) {
    std::string text =
        italian ? "Per Scappare dal Fantasma ti sei ritrovato nelle Segrete del Castello di "
                : "Running away from the Phantom you reached the Dungeons of the Castle of ";
    text += toUpperText(castleName);
    text += italian ? ", l'unica via di uscita è trovare le lettere che risolvono un Enigma..."
                    : ", the only way out is to find the letters for solving an Enigma...";
    // The riddle stands on a line of its own, in capitals like the castle's name.
    text += "\n";
    text += toUpperText(riddle);
    return text;
}

std::string Introduzione::roomsText(std::string_view castleName, bool italian) {
    std::string text =
        italian ? "Complimenti...sei stato abile a ritrovare una via di uscita dalle segrete, ora "
                  "ti trovi nelle stanze del castello di "
                : "Congratulations...you have been adept at finding a way out from the dungeons, "
                  "now you are in the rooms of the castle of  ";
    text += toUpperText(castleName);
    text += italian ? "; non ti resta che individure la chiave giusta che ti permetterà di "
                      "abbandonare definitivamente il maniero..."
                    : " ; you just have to find the right key that will allow you to abandon the "
                      "manor definitely...";
    return text;
}

void Introduzione::start() {
    Engine& e = engine();
    GameObject* holder = e.find("Risposta_object");
    // Without the enigma's holder nothing is written or shown, and the panel keeps the state it
    // had.
    if (!holder) return;
    panelintroduzione = e.find("Canvas/Introduzione");
    GameObject* label = e.find("Canvas/Introduzione/Image/Text");
    domand = label ? label->getComponent<Text>() : nullptr;
    const bool italian = progress::italian();
    if (e.activeSceneName() == kLabirintoScene) {
        const LevelEnigma* enigma = holder->getComponent<LevelEnigma>();
        // Castle and riddle both come from the enigma, so they belong together; with no enigma on
        // the holder the text still appears, with both left blank.
        domandaappoggio = enigma ? dungeonText(enigma->castleSceneName(), enigma->riddle(), italian)
                                 : dungeonText("", "", italian);
    } else {
        domandaappoggio = roomsText(progress::castello(), italian);
    }
    if (Text* text = domand.get()) text->text = domandaappoggio;
    if (GameObject* panel = panelintroduzione.get()) panel->setActive(true);
}

void Introduzione::Chiusura() {
    // Looks the panel up again instead of using the stored reference, so closing also works when
    // start() returned early. The clock flag is set even if no panel is found.
    if (GameObject* panel = engine().find("Canvas/Introduzione")) panel->setActive(false);
    levelState().bolean = true;
}

CASTELLI_REGISTER_COMPONENT(Introduzione,
                            [](auto& ops) { ops.add("Chiusura", &Introduzione::Chiusura); });
CASTELLI_REGISTER_FIELD(Introduzione, "Introduzione.domandaappoggio", "",
                        [](const Introduzione& i) { return nlohmann::json(i.domandaappoggio); });

}  // namespace castelli
