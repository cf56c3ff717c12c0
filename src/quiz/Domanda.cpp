#include "quiz/Domanda.h"

#include "maze/Risposta.h"
#include "navigation/MobileJoystick.h"
#include "platform/Engine.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/QuizScene.h"

namespace castelli {

std::string upperCaseText(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE (but U+00F7, the division sign) are lower-case letters whose capitals
            // lie 0x20 below: in UTF-8 the second byte 0xA0..0xBE becomes 0x80..0x9E.
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                out[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        }
    }
    return out;
}

void Domanda::awake() {
    paneldmd = engine().find("Canvas/DomandaFinale");
    domanda = engine().find("Canvas/DomandaFinale/Domandona");
    pannello = engine().find("Canvas/Pannello");
    rg = quiz::movementStick();
    quiz::setActive(paneldmd.get(), false);
    quiz::setActive(pannello.get(), false);
    clicco = true;
}

void Domanda::Clickk() {
    MobileJoystick* stick = rg.get();
    if (clicco) {
        GameObject* enigma = engine().find("Risposta_object");
        const Risposta* controller = enigma ? enigma->getComponent<Risposta>() : nullptr;
        if (Text* label = quiz::labelOf(domanda.get()))
            label->text = upperCaseText(controller ? controller->domandafinale : std::string());
        if (stick) {
            stick->Suspend();
            stick->setEnabled(false);
        }
        quiz::setActive(paneldmd.get(), true);
        quiz::setActive(pannello.get(), true);
        clicco = false;
    } else {
        if (stick) {
            stick->Resume();
            stick->setEnabled(true);
        }
        quiz::setActive(paneldmd.get(), false);
        quiz::setActive(pannello.get(), false);
        clicco = true;
    }
}

CASTELLI_REGISTER_COMPONENT(Domanda, [](auto& ops) { ops.add("Clickk", &Domanda::Clickk); });
CASTELLI_REGISTER_COMPONENT(DomandaFinale);
CASTELLI_REGISTER_FIELD(Domanda, "Domanda.clicco", "Domanda",
                        [](const Domanda& c) { return nlohmann::json(c.clicco); });

}  // namespace castelli
