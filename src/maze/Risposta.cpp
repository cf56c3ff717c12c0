#include "maze/Risposta.h"

#include "navigation/Castles.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/StateRegistry.h"

namespace castelli {

std::string Risposta::appoggioLabel;

void Risposta::awake() {
    Timer2 = 0;
    engine().dontDestroyOnLoad(gameObject());
}

void Risposta::Prova(const std::string& Messaggio, int numero, const std::string& appoggio,
                     float /*time*/) {
    if (GameObject* loading = engine().find("Loading")) sendMessage(*loading, "Enable");
    appoggioLabel = appoggio;
    const std::string code = engine().prefs().getString("Lingua");
    if (!Messaggio.empty()) castello = Messaggio;
    if (!castello.empty()) engine().prefs().setString("Castello", castello);
    if (const Castle* castle = castleBySceneName(Messaggio)) {
        castello1 = std::string(castle->bankTag);
        if (GameObject* loading = engine().findByName("Loading", true)) {
            loading->setActive(true);
            if (GameObject* panel = loading->child("Panel")) {
                if (GameObject* picture = panel->child(std::string(castle->picturePrefix) + code))
                    picture->setActive(true);
            }
        }
    }
    BankRead<Anagrams> read = LoadAnagrams(code, castello1);
    if (read.ok()) arrayanagrams = std::move(read.records);
    if (numero == -1) r = Random::thisThread().range(0, static_cast<int>(arrayanagrams.size()));
    if (r >= 0 && r < static_cast<int>(arrayanagrams.size())) {
        domandafinale = arrayanagrams[static_cast<std::size_t>(r)].domanda;
        risposta_ans = arrayanagrams[static_cast<std::size_t>(r)].risposta;
    }
    dfd.assign(risposta_ans.size(), '-');
}

void Risposta::SetCampi(std::string /*letters*/) {}
void Risposta::SetFinale(std::string /*letters*/) { finale = true; }
void Risposta::lettera() {}
void Risposta::RispAnagramma() {}
void Risposta::Riprova() {}
void Risposta::Delay() {}
void Risposta::Close() {}

CASTELLI_REGISTER_COMPONENT(Risposta, [](auto& ops) {
    ops.add("SetCampi", &Risposta::SetCampi)
        .add("SetFinale", &Risposta::SetFinale)
        .add("lettera", &Risposta::lettera)
        .add("RispAnagramma", &Risposta::RispAnagramma)
        .add("Riprova", &Risposta::Riprova)
        .add("Delay", &Risposta::Delay)
        .add("Close", &Risposta::Close)
        .add("SetNumber", &Risposta::SetNumber);
});

}  // namespace castelli
