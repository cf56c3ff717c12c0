/*
 * Toggles the dungeon's riddle panel. awake looks up the objects once, hides both panels and sets
 * clicco to match, so the first Clickk opens; each later Clickk flips the flag together with the
 * panels. The riddle is read from the enigma at each opening, not kept from the last one.
 */
#include "quiz/Domanda.h"

#include "navigation/LevelState.h"
#include "navigation/MobileJoystick.h"
#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/QuizScene.h"

namespace castelli {

void Domanda::awake() {
    paneldmd = engine().find("Canvas/DomandaFinale");
    domanda = engine().find("Canvas/DomandaFinale/Domandona");
    pannello = engine().find("Canvas/Pannello");
    rg = quiz::movementStick();
    setActive(paneldmd.get(), false);
    setActive(pannello.get(), false);
    clicco = true;
}

void Domanda::Clickk() {
    MobileJoystick* stick = rg.get();
    if (clicco) {
        const LevelEnigma* enigma = levelEnigma();
        // Without an enigma controller the label is emptied, so no earlier riddle stays on show.
        if (Text* label = quiz::labelOf(domanda.get()))
            label->text = toUpperText(enigma ? enigma->riddle() : std::string());
        if (stick) {
            stick->Suspend();
            stick->setEnabled(false);
        }
        setActive(paneldmd.get(), true);
        setActive(pannello.get(), true);
        clicco = false;
    } else {
        // Undoes both steps of the opening; undoing only one would leave the stick suspended or
        // disabled.
        if (stick) {
            stick->Resume();
            stick->setEnabled(true);
        }
        setActive(paneldmd.get(), false);
        setActive(pannello.get(), false);
        clicco = true;
    }
}

CASTELLI_REGISTER_COMPONENT(Domanda, [](auto& ops) { ops.add("Clickk", &Domanda::Clickk); });
CASTELLI_REGISTER_COMPONENT(DomandaFinale);
CASTELLI_REGISTER_FIELD(Domanda, "Domanda.clicco", "Domanda",
                        [](const Domanda& c) { return nlohmann::json(c.clicco); });

}  // namespace castelli
