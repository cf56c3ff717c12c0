/*
 * Carries a level's enigma from its choice to the solved word. Prova picks the question and
 * solution, and when the dungeon scene loads the controller resets its state and links the scene's
 * panels. SetCampi and SetFinale then build the board, lettera moves letters from tiles to slots,
 * and RispAnagramma compares the slots with the solution. The class has two roles: one root object
 * is the controller, which outlives scenes and holds the enigma, while each letter tile carries a
 * component of its own just to react to its click. Slots are found by their index as a name, which
 * ties the board's builder to its readers.
 */
#include "maze/Risposta.h"

#include <cctype>

#include "maze/MazeSpawner.h"
#include "maze/RandomHelper.h"
#include "maze/Rimuovi.h"
#include "navigation/Castles.h"
#include "navigation/PermanentLoading.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/StateRegistry.h"
#include "quiz/ParserXML.h"
#include "quiz/QuizScene.h"

namespace castelli {

// Static, so the text handed to Prova is still there when setUpDungeon writes it to the label of
// the newly loaded scene.
std::string Risposta::appoggioLabel;

namespace {

constexpr std::string_view kLog = "ENIGMA";
constexpr std::string_view kBoardPath = "Canvas/Game Over";
constexpr std::string_view kTemplateName = "Lettere_text";
constexpr int kCheckSound = 2;  // the third audio source of "Audio"

// Looked up afresh on each call and null when the object or its component is absent, so callers
// must test the result.
PermanentLoading* loadingOverlay() {
    GameObject* loading = engine().findByName("Loading", true);
    return loading ? loading->getComponent<PermanentLoading>() : nullptr;
}

/// The label of a slot or a tile: its first child's Text.
Text* firstChildLabel(GameObject& object) {
    // Goes by position rather than by name, because lettera renames a slot's label after the tile
    // that filled it and a search for "Text" would then miss it.
    GameObject* first = object.childAt(0);
    return first ? first->getComponent<Text>() : nullptr;
}

/// Puts a copy of the template at its place in a row of the board.
void placeOnBoard(GameObject& object, int index, int count, bool slotRow) {
    const glm::vec2 at = enigmaBoardPosition(index, count, slotRow);
    object.transform().setLocalPosition({at.x, at.y, 0.0f});
    object.transform().setLocalScale(glm::vec3(1.0f));
    if (RectTransform* rect = object.getComponent<RectTransform>()) {
        // With anchors and pivot at the centre, anchoredPosition counts from the middle of the
        // parent, which is what the offsets of enigmaBoardPosition assume.
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
        rect->anchoredPosition = at;
    }
}

/// Makes `object`'s button call `operation` of its own component `className`, and nothing else.
void bindToSelf(GameObject& object, std::string className, std::string operation) {
    Button* button = object.getComponent<Button>();
    if (!button) button = &object.addComponent<Button>();
    // A copy may bring along the calls bound to its template; left in place, they would run on
    // each click beside the new one.
    button->onClick.clear();
    button->bind(object, std::move(className), std::move(operation));
}

}  // namespace

// Letters stand 80 units apart, centred on x = 1. Five letters give offset 160 and x = -159, -79,
// 1, 81, 161; four give offset 120 and x = -119, -39, 41, 121. Slots lie at y = 100 and tiles at
// -100.
glm::vec2 enigmaBoardPosition(int index, int count, bool slotRow) {
    const int half = count / 2;
    const int offset = count % 2 == 1 ? half * 80 : half * 80 - 40;
    return {static_cast<float>(index * 80 - offset + 1), slotRow ? 100.0f : -100.0f};
}

// ---- life of the controller ----

bool Risposta::isController() const {
    // Tiles are children of the board, so having no parent marks the controller. Placing the
    // controller under another object would switch off its scene handling and its hint clock.
    return gameObject().parent() == nullptr;
}

Risposta* Risposta::controller() {
    // A tile has a Risposta of its own whose fields are not the level's, so the solution has to be
    // fetched through this lookup.
    GameObject* object = engine().findByName(kObjectName, true);
    return object ? object->getComponent<Risposta>() : nullptr;
}

void Risposta::awake() {
    Timer2 = 0;
    // Only the controller outlives the scene; a tile's component goes with its board.
    if (isController()) engine().dontDestroyOnLoad(gameObject());
}

void Risposta::onSceneLoaded(std::string_view sceneName) {
    if (!isController()) return;
    // Leaving the dungeon (the back key keeps the controller) cancels a level end still due:
    // the solved castle waits in "Home" for the player to choose it.
    cancelInvoke();
    // Both calls are needed: the end of a level waits first as an invoked Delay and then as the
    // routine that Delay starts.
    stopAllRoutines();
    // The cancelling above applies to whichever scene was loaded; the set-up below is for the
    // dungeon alone.
    if (sceneName != kLabirintoScene) return;
    startLevel();
    setUpDungeon();
}

void Risposta::startLevel() {
    // Whatever an earlier level left (a board, a running hint), this one starts with none.
    finale = false;
    j = 0;
    Timer2 = 0;
    // The hint has one '-' per solution letter, and j is the index of the next one to reveal, so
    // the two are reset together. The solution must have been chosen before this point.
    dfd.assign(risposta_ans.size(), '-');
    // The label belonged to the board of an earlier scene; Close and fixedUpdate search again when
    // it is unset.
    gameover1 = nullptr;
}

void Risposta::setUpDungeon() {
    Engine& e = engine();
    const std::string code = progress::languageCode();

    GameObject* intro = e.find("Canvas Intro/Panel");
    // The intro text is a child named after the castle's introPanel followed by the language code.
    // A tag that matches no castle opens neither the panel nor a text.
    if (const Castle* castle = castleByBankTag(castello1)) {
        setActive(intro, true);
        if (intro) setActive(intro->child(std::string(castle->introPanel) + code), true);
    }
    setActive(intro ? intro->child("Button") : nullptr, true);

    setActive(e.find("Canvas/Option/Save/Text" + code), true);
    panel = e.find("Canvas/Panel");
    Game_Over = e.find(kBoardPath);
    Score = e.find("Canvas/Score");
    setActive(panel.get(), false);
    setActive(Game_Over.get(), false);
    setActive(Score.get(), false);

    Load = e.findByName("Loading", true);
    if (PermanentLoading* overlay = loadingOverlay()) overlay->Disable();

    GameObject* builder = e.find("MazeSpawner");
    maze = builder ? builder->getComponent<MazeSpawner>() : nullptr;
    PanelRisposte_esatte = e.find("Canvas/Risposte Esatte");
    LabelDomanda = quiz::labelAt("Canvas/Risposte Esatte/Text");
    if (Text* label = LabelDomanda.get()) {
        if (MazeSpawner* spawner = maze.get()) {
            // Shows found letters over the total, such as "3/8". Stars replace letters in place,
            // so the builder's string keeps its full length; its awake must have filled it by now,
            // or the total would read 0.
            label->text = std::to_string(ParserXML::cont_esatte) + "/" +
                          std::to_string(spawner->Risposta.size());
        } else {
            logWarning(kLog, "no maze builder: the right-answers label is left as it is");
        }
    }
    paneldmd = e.find("Canvas/DomandaFinale");
    GameObject* letters = e.find("Canvas/DomandaFinale/Lettere");
    Lettere = letters ? letters->getComponent<Text>() : nullptr;
    if (Text* label = Lettere.get()) label->text = appoggioLabel;

    // Kept so that copyTemplate need not search for each letter.
    Lettere_text = e.activeScene().findTemplate(kTemplateName);
    logDebug(kLog, "dungeon set up for '" + castello + "', enigma " + std::to_string(r));
}

// ---- the level's enigma ----

bool Risposta::Prova(const std::string& Messaggio, int numero, const std::string& appoggio,
                     float /*time*/) {
    Engine& e = engine();
    if (PermanentLoading* overlay = loadingOverlay()) overlay->Enable();
    appoggioLabel = appoggio;
    const std::string code = progress::languageCode();
    // An empty name keeps the castle already held, so the level can be started again without
    // naming it.
    if (!Messaggio.empty()) castello = Messaggio;
    if (!castello.empty()) progress::setCastello(castello);

    // castello1, which selects the bank to read, changes just when Messaggio is the scene name of
    // a known castle; otherwise the tag already held stays in use.
    if (const Castle* castle = castleBySceneName(Messaggio)) {
        castello1 = std::string(castle->bankTag);
        if (GameObject* loading = e.findByName("Loading", true)) {
            loading->setActive(true);
            if (GameObject* pictures = loading->child("Panel"))
                setActive(pictures->child(std::string(castle->picturePrefix) + code), true);
        }
    }

    BankRead<Anagrams> read = LoadAnagrams(code, castello1);
    // A failed read leaves the records of an earlier call in place, and the choice below is then
    // made among those.
    if (read.ok()) arrayanagrams = std::move(read.records);

    const int count = static_cast<int>(arrayanagrams.size());
    if (count == 0) {
        // Nothing to draw from: a level needs an enigma, so the one held goes on if there is one.
        if (risposta_ans.empty()) {
            logWarning(kLog, "castle '" + castello1 + "' has no enigma and none is held");
            return false;
        }
        logWarning(kLog, "castle '" + castello1 + "' has no enigma: the previous one is kept");
    } else {
        // numero acts as a switch, not as an index: -1 draws a new enigma and other values keep
        // the r already held. With 5 records, numero 3 and r 2, record 2 is used.
        if (numero == -1) {
            r = RandomHelper::Instance().range(0, count);
        } else if (r < 0 || r >= count) {
            logWarning(kLog, "enigma " + std::to_string(r) + " is not among the " +
                                 std::to_string(count) + " of '" + castello1 +
                                 "': another is drawn");
            r = RandomHelper::Instance().range(0, count);
        }
        domandafinale = arrayanagrams[static_cast<std::size_t>(r)].domanda;
        risposta_ans = arrayanagrams[static_cast<std::size_t>(r)].risposta;
    }
    // Done for a kept enigma as well, so its hint starts hidden again.
    dfd.assign(risposta_ans.size(), '-');
    logDebug(kLog, "enigma " + std::to_string(r) + " of '" + castello1 + "'");
    return true;
}

// ---- the board ----

GameObject* Risposta::board() {
    GameObject* object = engine().find(kBoardPath);
    if (!object) logWarning(kLog, "no enigma panel: the board is not built");
    return object;
}

GameObject* Risposta::copyTemplate(GameObject& parent) {
    // The template stored at set-up may be missing or gone, so the active scene is searched once
    // more and the result kept for the next copy.
    GameObject* original = Lettere_text.get();
    if (!original) original = engine().activeScene().findTemplate(kTemplateName);
    if (!original) {
        logWarning(kLog, "no template Lettere_text: the board is not built");
        return nullptr;
    }
    Lettere_text = original;
    return &engine().instantiate(*original, &parent);
}

void Risposta::SetCampi(std::string letters) {
    GameObject* go = board();
    if (!go) return;
    const int n = static_cast<int>(letters.size());
    for (int i = 0; i < n; ++i) {
        GameObject* slot = copyTemplate(*go);
        if (!slot) return;
        // The index as a name is how lettera and RispAnagramma find the slots, so the two must
        // agree. The label keeps the template's text, which has to be empty for lettera to see the
        // slot as free.
        slot->setName(std::to_string(i));
        // An empty slot has nothing to give back, so it cannot be clicked until lettera enables
        // it.
        if (Button* button = slot->getComponent<Button>()) button->interactable = false;
        // Slots and tiles are copied from one template, so each builder takes off the part meant
        // for the other and adds its own if missing.
        if (Risposta* own = slot->getComponent<Risposta>()) slot->removeComponent(*own);
        if (!slot->getComponent<Rimuovi>()) slot->addComponent<Rimuovi>();
        bindToSelf(*slot, "Rimuovi", "Remove");
        placeOnBoard(*slot, i, n, true);
    }
}

void Risposta::SetFinale(std::string letters) {
    // Starts the hint clock in fixedUpdate, which runs for the controller alone, so this has to be
    // called on the controller. It is set before the board is looked for, and so holds even if no
    // tile can be built.
    finale = true;
    GameObject* hint = engine().find(std::string(kBoardPath) + "/Text1");
    gameover1 = hint ? hint->getComponent<Text>() : nullptr;
    if (Text* label = gameover1.get()) label->setEnabled(false);

    GameObject* go = board();
    if (!go) return;
    const int n = static_cast<int>(letters.size());
    for (int i = 0; i < n; ++i) {
        GameObject* tile = copyTemplate(*go);
        if (!tile) return;
        // Letter plus index, such as "A3", keeps the names of tiles with the same letter distinct.
        tile->setName(letters[static_cast<std::size_t>(i)] + std::to_string(i));
        if (Rimuovi* slotPart = tile->getComponent<Rimuovi>()) tile->removeComponent(*slotPart);
        if (!tile->getComponent<Risposta>()) tile->addComponent<Risposta>();
        if (Text* label = quiz::labelOf(tile))
            label->text = std::string(1, letters[static_cast<std::size_t>(i)]);
        bindToSelf(*tile, "Risposta", "lettera");
        placeOnBoard(*tile, i, n, false);
    }
}

void Risposta::lettera() {
    GameObject& tile = gameObject();
    // Switched off before anything else, so that a second click cannot put the same tile's letter
    // into two slots.
    if (Button* button = tile.getComponent<Button>()) button->interactable = false;
    const Risposta* ctrl = controller();
    GameObject* go = engine().find(kBoardPath);
    if (!ctrl || !go) {
        logWarning(kLog, "a tile was clicked with no enigma controller or board");
        return;
    }
    GameObject* ownLabel = tile.child("Text");
    const Text* ownText = ownLabel ? ownLabel->getComponent<Text>() : nullptr;
    const std::string letter = ownText ? ownText->text : std::string();
    const std::size_t n = ctrl->risposta_ans.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* slot = go->child(std::to_string(i));
        if (!slot) continue;
        // Each slot passed on the way becomes clickable, the filled ones included, up to the one
        // that takes the letter.
        if (Button* button = slot->getComponent<Button>()) button->interactable = true;
        Text* slotText = firstChildLabel(*slot);
        // The first empty slot from the left wins, so a gap is filled before the end of the word:
        // with "C", "" and "S" the next letter goes to slot 1.
        if (!slotText || !slotText->text.empty()) continue;
        GameObject& textObject = slotText->gameObject();
        // The slot's label takes the tile's name, which tells apart two tiles showing the same
        // letter; the letter alone could not.
        textObject.setName(tile.name());
        slotText->text = letter;
        textObject.setActive(true);
        setActive(ownLabel, false);
        return;
    }
}

void Risposta::RispAnagramma() {
    GameObject* go = engine().find(kBoardPath);
    if (!go) {
        logWarning(kLog, "no enigma panel: the word is not checked");
        return;
    }
    const Risposta* ctrl = controller();
    // Normally the controller's solution is used, whichever component was called; its own copy
    // serves when there is no controller.
    const std::string& solution = ctrl ? ctrl->risposta_ans : risposta_ans;
    std::string word;
    for (std::size_t i = 0; i < solution.size(); ++i) {
        GameObject* slot = go->child(std::to_string(i));
        const Text* text = slot ? firstChildLabel(*slot) : nullptr;
        // An empty or missing slot counts as '-', so the letters after it keep their places: "C",
        // "" and "S" read "C-S", not "CS".
        word.push_back(text && !text->text.empty() ? text->text.front() : '-');
    }
    GameObject* esito = go->child("Esito");
    Text* outcome = esito ? esito->getComponent<Text>() : nullptr;
    setActive(esito, true);

    // Both sides are put in upper case, so the case used in the bank or on the tiles does not
    // matter.
    if (toUpperText(word) == toUpperText(solution)) {
        quiz::playSound(kCheckSound);
        if (outcome) outcome->text = "HAI VINTO!";
        // Stopping the clock keeps Timer at the solving time, so the wait before the next scene
        // does not add to it.
        MazeSpawner::bolean = false;
        const std::string castle = progress::castello();
        progress::setLevelTime(castle, MazeSpawner::Timer);
        progress::markLevelOneComplete(castle);
        finale = true;
        logDebug(kLog, "solved '" + solution + "' in " + progress::formatTime(MazeSpawner::Timer));
        // The message stays for 4 seconds, then Delay shows the overlay and waits 0.9 more, so the
        // castle is loaded about 4.9 seconds after the right word.
        invoke("Delay", 4.0f);
    } else {
        if (outcome) {
            outcome->color = Color::red();
            outcome->text = "RIPROVA";
        }
        logDebug(kLog, "'" + word + "' is not the word");
        // Long enough to read the message; Riprova then hides it, and the letters stay in their
        // slots for another try.
        invoke("Riprova", 2.0f);
    }
}

void Risposta::Riprova() {
    setActive(engine().find(std::string(kBoardPath) + "/Esito"), false);
}

void Risposta::Delay() {
    if (PermanentLoading* overlay = loadingOverlay()) overlay->Enable();
    startRoutine(loadRoomsLater());
}

Routine Risposta::loadRoomsLater() {
    // The overlay that Delay has just enabled gets this long on screen before loading starts. The
    // castle's name is read after the wait, not before it.
    co_await waitSeconds(0.9f);
    engine().loadSceneAsync(progress::castello());
}

void Risposta::Close() {
    if (!gameover1) {
        GameObject* hint = engine().find(std::string(kBoardPath) + "/Text1");
        gameover1 = hint ? hint->getComponent<Text>() : nullptr;
    }
    if (Text* label = gameover1.get()) label->setEnabled(false);
}

// ---- the hint clock ----

void Risposta::fixedUpdate(float dt) {
    // Tiles run this method too, and the controller lives on in other scenes, so all three
    // conditions are needed for the hint to advance once per step and in the dungeon alone.
    if (!finale || !isController() || engine().activeSceneName() != kLabirintoScene) return;
    Timer2 += gameClockIncrement(dt);
    if (Timer2 < kHintPeriod) return;
    // Set to zero rather than reduced by the period, so the overshoot of the last step is dropped
    // and does not shorten the next wait.
    Timer2 = 0;
    const std::size_t next = static_cast<std::size_t>(j);
    // One letter is revealed per period: for "casa" the label reads "C---", then "CA--". Once j
    // reaches the end nothing more is uncovered; testing both lengths keeps the copy in range if
    // the solution and the hint differ in size.
    if (j >= 0 && next < risposta_ans.size() && next < dfd.size()) {
        dfd[next] = risposta_ans[next];
        ++j;
    }
    if (!gameover1) {
        GameObject* hint = engine().find(std::string(kBoardPath) + "/Text1");
        gameover1 = hint ? hint->getComponent<Text>() : nullptr;
    }
    // Writes the text without enabling the label, so a hint hidden by SetFinale or Close is kept
    // up to date while it stays hidden.
    if (Text* label = gameover1.get()) label->text = toUpperText(dfd);
}

namespace {

/// `Prova` from a script or a binding: "castle|numero|letters" (the parts after the castle may
/// be left out: -1 and "").
void provaFromText(Risposta& self, const OpArg& arg) {
    const std::string text = opArgToString(arg).value_or("");
    const std::size_t first = text.find('|');
    // Without a '|' first is npos, and substr then returns the whole text as the castle.
    const std::string castle = text.substr(0, first);
    int numero = -1;
    std::string letters;
    if (first != std::string::npos) {
        const std::size_t second = text.find('|', first + 1);
        // With no second '|' the length wraps to a huge value, which substr cuts at the end of the
        // text: "X|4" gives "4". In "X|0|A|B" the letters are "A|B", as later bars are not split.
        const std::string number = text.substr(first + 1, second - first - 1);
        // A part that is not a number counts as -1, so a new enigma is drawn.
        numero = opArgToInt(OpArg(number)).value_or(-1);
        if (second != std::string::npos) letters = text.substr(second + 1);
    }
    self.Prova(castle, numero, letters, 0.0f);
}

}  // namespace

// Bindings and delayed calls refer to methods by these strings; "lettera", "Delay" and "Riprova"
// are also spelled out above, so they must be renamed together.
CASTELLI_REGISTER_COMPONENT(Risposta, [](auto& ops) {
    ops.add("Prova", &provaFromText)
        .add("SetCampi", &Risposta::SetCampi)
        .add("SetFinale", &Risposta::SetFinale)
        .add("lettera", &Risposta::lettera)
        .add("RispAnagramma", &Risposta::RispAnagramma)
        .add("Riprova", &Risposta::Riprova)
        .add("Delay", &Risposta::Delay)
        .add("Close", &Risposta::Close)
        .add("GetNumber", &Risposta::GetNumber)
        .add("SetNumber", &Risposta::SetNumber);
});

// The member's name becomes part of the key, as in "Risposta.dfd", and the value is read from the
// component on the controller's object.
#define CASTELLI_RISPOSTA_FIELD(field)                                                        \
    CASTELLI_REGISTER_FIELD(Risposta, "Risposta." #field, std::string(Risposta::kObjectName), \
                            [](const Risposta& c) { return nlohmann::json(c.field); })
CASTELLI_RISPOSTA_FIELD(risposta_ans);
CASTELLI_RISPOSTA_FIELD(domandafinale);
CASTELLI_RISPOSTA_FIELD(castello);
CASTELLI_RISPOSTA_FIELD(castello1);
CASTELLI_RISPOSTA_FIELD(r);
CASTELLI_RISPOSTA_FIELD(dfd);
CASTELLI_RISPOSTA_FIELD(j);
CASTELLI_RISPOSTA_FIELD(Timer2);
CASTELLI_RISPOSTA_FIELD(finale);
CASTELLI_RISPOSTA_FIELD(tempo_salvato);
#undef CASTELLI_RISPOSTA_FIELD
// Registered as state rather than as a field because it is static and needs no component to be
// read from.
CASTELLI_REGISTER_STATE("Risposta.appoggioLabel",
                        [] { return nlohmann::json(Risposta::appoggioLabel); });

}  // namespace castelli
