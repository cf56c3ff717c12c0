/*
 * Checks, writes, restores and erases the progress of a dungeon level. Saving gathers live values
 * spread over static state of the maze and quiz classes, plus the controller's enigma index, and
 * puts them through the same check a resumed record must pass. Choosing a castle runs the other
 * way: a checked record is copied back into that static state, the load flag is set and the
 * dungeon scene is loaded. There the component wakes, reads the flag to decide whether to keep or
 * reset those values, and clears it.
 */
#include "save/Salvataggio.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "navigation/Avviso.h"
#include "navigation/Castles.h"
#include "navigation/GameSettings.h"
#include "navigation/PermanentLoading.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/StateRegistry.h"
#include "quiz/ClickRisposta.h"
#include "quiz/ParserXML.h"
#include "save/SaveFiles.h"

namespace castelli {
namespace {

constexpr std::string_view kLog = "SAVE";

std::string describe(const PlayerData& data) {
    char time[32];
    // Two decimals for the log, so 83.456 reads "83.46"; snprintf cuts a longer number to the
    // buffer.
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(data.time));
    return std::string("time ") + time + ", letters '" + data.appoggio + "', enigma " +
           std::to_string(data.numero) + ", hearts " + std::to_string(data.vite);
}

Risposta* findController() {
    GameObject* object = engine().find(Risposta::kObjectName);
    return object ? object->getComponent<Risposta>() : nullptr;
}

/// Solutions and letters lines are ASCII letters; anything else is kept as it is.
std::string upperAscii(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char holding a non-ASCII byte can have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string problemWithSave(const PlayerData& data, std::span<const Anagrams> enigmas) {
    // NaN compares false with everything, so the sign test alone would let it through; isfinite
    // stops it, and infinity too.
    if (!std::isfinite(data.time) || data.time < 0.0f) return "the clock is not a time";
    if (data.vite < 1 || data.vite > 3)
        return "hearts " + std::to_string(data.vite) + " are not 1 to 3";
    // This has to come before the lookup below, which uses the number as an index. An empty list
    // refuses every number.
    if (data.numero < 0 || static_cast<std::size_t>(data.numero) >= enigmas.size()) {
        return "enigma " + std::to_string(data.numero) + " is not among the " +
               std::to_string(enigmas.size()) + " of the castle";
    }
    const std::string& solution = enigmas[static_cast<std::size_t>(data.numero)].risposta;
    // An empty line is accepted whatever the solution's length, since a fresh record holds "".
    if (!data.appoggio.empty() && data.appoggio.size() != solution.size()) {
        return "the letters line '" + data.appoggio + "' does not fit a solution of " +
               std::to_string(solution.size()) + " letters";
    }
    // Each letter found is a pad's, and the pads spell the solution in capitals: a letter it
    // lacks, or one more often than it has it, leaves a level that can never be won.
    std::string left = upperAscii(solution);
    for (char letter : data.appoggio) {
        if (letter == '-') continue;
        const std::size_t at = left.find(letter);
        if (at == std::string::npos) {
            return "the letters line '" + data.appoggio + "' holds a letter '" +
                   std::string(1, letter) + "' the solution cannot give";
        }
        // Each letter used is struck out, so it cannot be matched twice. With the solution "casa",
        // left is "CASA": the line "AAC-" leaves "C-SA", "C-S-", then "--S-" and fits, while
        // "AAA-" fails at its third A. A lower-case letter in the line is refused, as left holds
        // capitals.
        left[at] = '-';
    }
    return {};
}

std::optional<PlayerData> levelToSave(std::string* why) {
    // Stores the reason if the caller wants one and gives the empty result; `why` is left
    // untouched when the level can be saved.
    const auto refuse = [why](std::string problem) -> std::optional<PlayerData> {
        if (why) *why = std::move(problem);
        return std::nullopt;
    };
    const Risposta* rispo = findController();
    if (!rispo) return refuse("no enigma controller");
    PlayerData data;
    // The clock, letters and hearts live in static state, so only the enigma index needs the
    // controller instance.
    data.time = MazeSpawner::Timer;
    data.appoggio = ParserXML::GetAppoggio();
    data.numero = rispo->r;
    data.vite = ClickRisposta::GetVite();
    if (std::string problem = problemWithSave(data, rispo->arrayanagrams); !problem.empty())
        return refuse(std::move(problem));
    return data;
}

// ---- binding ----

void Salvataggio::awake() {
    Risposta* rispo = findController();
    if (!rispo) {
        logDebug(kLog, "no Risposta_object: the save stays unbound");
        return;
    }
    animator = canvasAnimator();
    Rispo = rispo;
    // In other scenes, such as Home, only the references are bound; the level state and the load
    // flag stay untouched.
    if (engine().activeSceneName() != kLabirintoScene) return;

    // The dungeon starts: fresh unless a castle choice has just restored a save.
    const int load = progress::load();
    logDebug(kLog, "Load " + std::to_string(load));
    if (load == 1) {
        if (Avviso* notice = avvisoDellaScena())
            notice->mostra(std::string(progress::pick("Partita ripresa", "Game resumed")));
    }
    // After a resume the clock, letters and hearts were already set by LoadNumero before the scene
    // changed, so resetting them here would lose the save.
    if (load != 1) {
        MazeSpawner::SetTime(rispo->tempo_salvato);
        // The -1 stands where a resume passes the saved enigma number, and the empty string where
        // it passes the letters line.
        if (!rispo->Prova("", -1, "", 0.0f)) {
            logWarning(kLog, "no enigma for this dungeon: back to Home");
            engine().loadScene(kHomeScene);
        }
        ParserXML::cont_esatte = 0;
        ClickRisposta::SetVite(3);
    }
    // Cleared on both paths, so that one resume counts for one dungeon start and the next one
    // begins fresh unless LoadNumero sets the flag again.
    progress::setLoad(0);
}

Animator* Salvataggio::canvasAnimator() {
    // The reference found earlier is reused; the canvas is searched again only when it yields
    // nothing. The result is null without a canvas or an animator on it, so callers test it.
    if (Animator* bound = animator.get()) return bound;
    GameObject* canvas = engine().find("Canvas");
    animator = canvas ? canvas->getComponent<Animator>() : nullptr;
    return animator.get();
}

PermanentLoading* Salvataggio::overlay() {
    // Searched anew on each call, and null when the scene has no "Loading" object or it lacks the
    // component.
    GameObject* loading = engine().find("Loading");
    Load = loading ? loading->getComponent<PermanentLoading>() : nullptr;
    return Load.get();
}

// ---- save ----

void Salvataggio::Save() {
    if (!Rispo.get()) {
        logWarning(kLog, "no enigma controller: nothing is saved");
        return;
    }
    const std::string castle = progress::castello();
    const std::string code = progress::languageCode();
    const std::optional<std::string> name = saveFileName(castle, code);
    if (!name) {
        logWarning(kLog, "castle '" + castle + "' in language '" + code + "': nothing is saved");
        return;
    }
    std::string why;
    // The record is built and checked before any file is touched, so a refusal here cannot damage
    // the earlier save.
    const std::optional<PlayerData> level = levelToSave(&why);
    if (!level) {
        logWarning(kLog,
                   "the level cannot be saved now (" + why + "): '" + *name + "' stays as it was");
        return;
    }
    const PlayerData& data = *level;
    if (!writeSaveFile(*name, data)) {
        logWarning(kLog, "'" + *name + "' was not saved; the old save stays");
        return;
    }
    logDebug(kLog, "saved '" + *name + "': " + describe(data));
    // Reached only once the write has succeeded, so the popup is not shown for a refused or failed
    // save.
    if (Animator* anim = canvasAnimator()) anim->setTrigger("Salvato");
}

// ---- castle choice ----

void Salvataggio::LoadNumero(std::string castello) {
    logDebug(kLog, "castle chosen: '" + castello + "'");
    ParserXML::cont_esatte = 0;
    // The presence of Pd decides below between resuming and starting fresh, so a record left from
    // an earlier choice must go first.
    Pd.reset();
    const std::string code = progress::languageCode();

    // A solved dungeon goes straight to the castle's rooms: its save file is not read and no
    // enigma controller is needed.
    if (progress::levelOneComplete(castello)) {
        if (PermanentLoading* loading = overlay()) {
            loading->Enable();
            if (GameObject* pictures = loading->gameObject().child("Panel")) {
                if (GameObject* image =
                        pictures->child(progress::italian() ? "ImageIT" : "ImageEN"))
                    image->setActive(true);
            }
        }
        progress::setCastello(castello);
        engine().loadSceneAsync(castello);
        return;
    }

    Risposta* rispo = Rispo.get();
    // awake leaves Rispo unbound when it finds no controller, so the search is repeated before
    // giving up.
    if (!rispo) rispo = findController();
    if (!rispo) {
        logWarning(kLog, "no enigma controller: the castle cannot start");
        return;
    }
    Rispo = rispo;

    if (readSave(castello, code)) {
        MazeSpawner::SetTime(Pd->time);
        rispo->r = Pd->numero;
        // Tells awake in the dungeon scene to keep the values restored here.
        progress::setLoad(1);
        logDebug(kLog, "resumed: " + describe(*Pd));
    }

    bool ready = false;
    if (Pd) {
        ParserXML::SetAppoggio(Pd->appoggio);
        ClickRisposta::SetVite(Pd->vite);
        ready = rispo->Prova(castello, Pd->numero, Pd->appoggio, 0.0f);
    } else {
        ClickRisposta::SetVite(3);
        ParserXML::SetAppoggio("");
        ready = rispo->Prova(castello, -1, "", 0.0f);
    }
    if (!ready) {
        logWarning(kLog, "castle '" + castello + "' has no enigma to play: it stays in Home");
        if (PermanentLoading* loading = overlay()) loading->Disable();
        return;
    }
    engine().loadSceneAsync(kLabirintoScene);
}

bool Salvataggio::readSave(const std::string& castello, const std::string& code) {
    const std::optional<std::string> name = saveFileName(castello, code);
    if (!name) return false;
    logDebug(kLog, "save file '" + (dataDir() / *name).string() + "'");
    const SaveFileRead read = readSaveFile(*name);
    std::string problem = read.problem;
    // No file is the ordinary case of a castle without a save, so it gives no warning and nothing
    // is moved.
    if (read.status == SaveFileStatus::Missing) return false;
    if (read.status == SaveFileStatus::Ok) {
        // Not null here: saveFileName gives a name only when this same lookup finds the castle.
        const Castle* castle = castleBySceneName(castello);
        const BankRead<Anagrams> enigmas = LoadAnagrams(code, castle->bankTag);
        // A question bank that fails to load or is empty says nothing about the save, so the file
        // is left in place for a later try.
        if (!enigmas.ok() || enigmas.records.empty()) {
            logWarning(kLog, "'" + *name + "' cannot be checked against the castle's enigmas: " +
                                 "the level starts fresh and the file stays");
            return false;
        }
        problem = problemWithSave(read.data, enigmas.records);
        if (problem.empty()) {
            // The one place that fills Pd, after both the file format and the values have been
            // checked.
            Pd = read.data;
            return true;
        }
    }
    // Reached by an unreadable file and by a readable one whose values do not fit, such as a
    // record with 0 hearts.
    const bool moved = moveSaveFileAside(*name);
    logWarning(kLog,
               "'" + *name + "' is damaged (" + problem + ")" +
                   (moved ? ": moved aside as '" + *name + std::string(kDamagedSuffix) + "'" : "") +
                   "; the castle starts fresh");
    return false;
}

// ---- erase ----

void Salvataggio::Delete() {
    if (Animator* anim = canvasAnimator()) anim->setTrigger("Conferma");
}

void Salvataggio::No() {
    if (Animator* anim = canvasAnimator()) anim->setTrigger("No");
}

void Salvataggio::Si() {
    logDebug(kLog, "erasing all progress");
    for (const std::string& name : allSaveFileNames()) deleteSaveFile(name);
    // Read before deleteAll, which would erase it, and written back afterwards.
    const std::string lingua = progress::languageCode();
    const auto kept = settings::snapshot();  // the player's settings are no progress
    engine().prefs().deleteAll();
    progress::setLanguageCode(lingua);
    settings::restore(kept);
    // The same trigger as in No, which closes the question once the erase is done.
    if (Animator* anim = canvasAnimator()) anim->setTrigger("No");
}

namespace {

nlohmann::json record(const Salvataggio& s) {
    // Gives JSON null while no record is held, so that state differs from a record of zeros.
    if (!s.Pd) return nullptr;
    return {{"time", s.Pd->time},
            {"appoggio", s.Pd->appoggio},
            {"numero", s.Pd->numero},
            {"vite", s.Pd->vite}};
}

}  // namespace

CASTELLI_REGISTER_COMPONENT(Salvataggio, [](auto& ops) {
    ops.add("Save", &Salvataggio::Save)
        .add("LoadNumero", &Salvataggio::LoadNumero)
        .add("Delete", &Salvataggio::Delete)
        .add("Si", &Salvataggio::Si)
        .add("No", &Salvataggio::No);
});
CASTELLI_REGISTER_FIELD(Salvataggio, "Salvataggio.Pd", "Canvas", record);

}  // namespace castelli
