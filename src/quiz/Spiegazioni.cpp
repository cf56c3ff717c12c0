/*
 * Shows why an answer was right or wrong and keeps the level's wrong answers for the panel
 * "Rivedi". judged() looks the question up in the explanations of the bank in play, marks the
 * answer buttons and adds a wrong answer to the shared list; clear() takes the marks away again.
 * Rivedi steps through that list and can open the page an entry names. While its panel is open,
 * hold() stores one operation, and Chiudi() carries it out. sceneLoaded() must run at scene
 * changes, since it drops the cached explanations and, for a different scene, the list and the
 * held operation.
 */
#include "quiz/Spiegazioni.h"

#include <algorithm>
#include <optional>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "pages/PageTexts.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/XmlText.h"
#include "quiz/QuizScene.h"

namespace castelli {
namespace {

constexpr std::string_view kTick = "\u2713";
constexpr std::string_view kCross = "\u2717";

// The explanations of the castle elements named `tag`, at any depth as the question reader
// finds them; nothing inside a castle element is taken for a castle.
void collect(const pugi::xml_node& root, std::string_view tag,
             std::map<std::string, Explanation>& out) {
    // Returning true lets the walk go on into the element's children; false, given after a castle,
    // keeps it out of them.
    forEachXmlElement(root, [&](const pugi::xml_node& castle) {
        if (castle.name() != tag) return true;
        for (pugi::xml_node section : castle.children("domande")) {
            for (pugi::xml_node question : section.children()) {
                if (!holdsXmlPosition(question)) continue;
                // The first child that counts as a position is the question text, which becomes
                // the key that judged() searches with `domanda`. Comments before it are stepped
                // over.
                pugi::xml_node first = question.first_child();
                while (first && !holdsXmlPosition(first)) first = first.next_sibling();
                if (!first) continue;
                Explanation e;
                e.pagina = question.attribute("pagina").value();
                e.perche = xmlWholeText(question.child("perche"));
                // A question with neither a reason nor a page gets no entry. When a question text
                // comes twice, the later explanation replaces the earlier one.
                if (!e.perche.empty() || !e.pagina.empty()) out[xmlWholeText(first)] = std::move(e);
            }
        }
        return false;
    });
}

// The review of the level, kept in memory only.
std::string reviewLevel;
// In the order the answers were given; a question answered wrongly twice appears twice.
std::vector<WrongAnswer> reviewList;

// A scene change held while the review is open.
struct Held {
    // A reference, not a pointer: the owner may be gone by the time the panel closes, so it is
    // looked up again then.
    ObjectRef owner;
    std::string className;
    std::string operation;
};
// Holds one operation at most; a later hold() replaces the one before.
std::optional<Held> held;

// The explanations of the bank in play, read once a scene rather than at every answer.
std::string explainedBank;
std::map<std::string, Explanation> explained;

// Reads the bank only when the key changes. For language code "en" and castle "bisaccia" the
// dungeon key is "ProvaReadingen/bisaccia". A bank that could not be read is kept as an empty
// table under its key, so it is not tried again until the key changes or sceneLoaded() clears it.
// The returned reference shows other content after a call with another key.
const std::map<std::string, Explanation>& explanationsOf(std::string_view bankBaseName,
                                                         std::string_view castleTag) {
    const std::string key =
        std::string(bankBaseName) + progress::languageCode() + "/" + std::string(castleTag);
    if (key != explainedBank) {
        explained = loadExplanations(bankBaseName, progress::languageCode(), castleTag);
        explainedBank = key;
    }
    return explained;
}

// Looks on the object alone, unlike quiz::labelOf, which also tries the child "Text".
Text* textOf(GameObject* object) {
    return object ? object->getComponent<Text>() : nullptr;
}

/// `mark` and a space before `text` (appended: GCC 12 warns wrongly on a chain of `+`).
std::string marked(std::string_view mark, const std::string& text) {
    std::string out(mark);
    out += ' ';
    out += text;
    return out;
}

// Walks `risposte` rather than the map, so several right answers come out in bank order, one per
// line, and not sorted by text.
std::string rightAnswers(const Questions& q) {
    std::string out;
    for (const std::string& answer : q.risposte) {
        const auto entry = q.correct.find(answer);
        if (entry == q.correct.end() || !entry->second) continue;
        if (!out.empty()) out += "\n";
        out += answer;
    }
    return out;
}

}  // namespace

std::map<std::string, Explanation> parseExplanations(std::string_view xml,
                                                     std::string_view castleTag) {
    std::map<std::string, Explanation> out;
    pugi::xml_document doc;
    // Text that does not parse gives an empty table without a log line, so the quiz goes on
    // without explanations.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return out;
    collect(doc, castleTag, out);
    return out;
}

std::map<std::string, Explanation> loadExplanations(std::string_view bankBaseName,
                                                    std::string_view languageCode,
                                                    std::string_view castleTag) {
    const std::optional<std::string> text =
        loadTextResource(std::string(bankBaseName) + std::string(languageCode));
    if (!text) return {};
    return parseExplanations(*text, castleTag);
}

namespace spiegazioni {

void sceneLoaded(std::string_view sceneName) {
    // The empty key can match no real one, since each real key contains "/"; the next lookup
    // therefore reads the bank.
    explainedBank.clear();  // a new scene reads its bank afresh
    // Loading the same level again keeps its wrong answers and any held operation.
    if (sceneName == reviewLevel) return;
    reviewLevel = std::string(sceneName);
    reviewList.clear();
    held.reset();
}

const std::vector<WrongAnswer>& wrongAnswers() {
    return reviewList;
}

// Returns the reason, or an empty text when none is known. The wrong answer is recorded before the
// panel is looked at, so a null panel skips only the drawing.
std::string judged(GameObject* panel, const Questions& question, const std::string& pressed,
                   bool dungeon) {
    // Without a known castle the answer is still judged and recorded, but with no reason and an
    // empty pages key.
    const Castle* castle = castleBySceneName(progress::castello());
    Explanation why;
    if (castle) {
        const auto& table = explanationsOf(dungeon ? kDungeonBank : kRoomsBank, castle->bankTag);
        if (const auto found = table.find(question.domanda); found != table.end())
            why = found->second;
    }
    // A pressed text that is not among the question's answers counts as wrong.
    const auto entry = question.correct.find(pressed);
    const bool right = entry != question.correct.end() && entry->second;
    if (!right) {
        // Ties the list to the running scene, so that sceneLoaded() keeps it when this same scene
        // is loaded again.
        reviewLevel = engine().activeSceneName();
        reviewList.push_back({question.domanda, rightAnswers(question), why.perche, why.pagina,
                              castle ? std::string(castle->pagesKey) : std::string()});
    }
    if (!panel) return why.perche;
    for (std::string_view name : quiz::kAnswerButtons) {
        GameObject* button = panel->child(name);
        const Text* answer = quiz::labelOf(button);
        GameObject* spot = button ? button->child("Spunta") : nullptr;
        Text* mark = quiz::labelOf(spot);
        // Hidden buttons are passed over, as they may still carry the text of an earlier question.
        // A non-null `answer` implies a button and a non-null `mark` implies a spot, so both can
        // be used below without another test.
        if (!answer || !mark || !button->activeSelf()) continue;
        const auto e = question.correct.find(answer->text);
        const bool isRight = e != question.correct.end() && e->second;
        // With A right, B pressed and C neither, A gets the tick, B the cross and C an empty mark,
        // which hides its spot. When the pressed answer is right, only ticks appear.
        mark->text = isRight ? std::string(kTick)
                             : (answer->text == pressed ? std::string(kCross) : std::string());
        spot->setActive(!mark->text.empty());
        // The marked answers stay readable while the others fade.
        if (Button* face = button->getComponent<Button>()) face->fades = mark->text.empty();
    }
    if (GameObject* line = panel->child("Perche"); line && !why.perche.empty()) {
        if (Text* text = quiz::labelOf(line)) text->text = why.perche;
        line->setActive(true);
    }
    return why.perche;
}

// Undoes what judged() drew: marks emptied and hidden, fading restored, the reason line hidden.
// Without it the old marks would stay on the buttons under the next question. The reason text
// itself remains in the hidden line.
void clear(GameObject* panel) {
    if (!panel) return;
    for (std::string_view name : quiz::kAnswerButtons) {
        GameObject* button = panel->child(name);
        GameObject* spot = button ? button->child("Spunta") : nullptr;
        if (Text* mark = quiz::labelOf(spot)) mark->text.clear();
        if (spot) spot->setActive(false);
        if (Button* face = button ? button->getComponent<Button>() : nullptr) face->fades = true;
    }
    if (GameObject* line = panel->child("Perche")) line->setActive(false);
}

// Builds the result as plain text. With right answer "Roma", pressed "Napoli" and a reason, it
// gives three lines: tick and "Roma", cross and "Napoli", then the reason. A right press leaves
// out the cross line, and an empty reason the last one.
std::string verdict(const Questions& question, const std::string& pressed, const std::string& why) {
    std::string out = marked(kTick, rightAnswers(question));
    const auto entry = question.correct.find(pressed);
    if (entry == question.correct.end() || !entry->second) {
        out += '\n';
        out += marked(kCross, pressed);
    }
    if (!why.empty()) {
        out += '\n';
        out += why;
    }
    return out;
}

}  // namespace spiegazioni

// ---- the review panel ----

bool Rivedi::hold(Component& owner, std::string_view operation) {
    // Stores the operation only while the panel is visible in the scene. False means nothing was
    // stored; true means the operation waits for Chiudi().
    GameObject* panel = engine().find("Canvas/Rivedi");
    if (!panel || !panel->activeInHierarchy()) return false;
    held = Held{owner.gameObject().ref(), std::string(owner.className()), std::string(operation)};
    logDebug("REVIEW", "holding " + held->className + "." + held->operation);
    return true;
}

GameObject* Rivedi::panel() {
    return gameObject().child("Rivedi");
}

void Rivedi::Apri() {
    GameObject* review = panel();
    if (!review) return;
    indice = 0;
    review->setActive(true);
    show();
}

void Rivedi::Chiudi() {
    // The panel is hidden before the held operation runs; otherwise an operation that calls hold()
    // would find it open and be held again.
    if (GameObject* review = panel()) review->setActive(false);
    if (!held) return;
    // Copied and cleared before the call, so an operation that holds something new does not have
    // it wiped afterwards. If the owner or its component no longer exists, the operation is
    // dropped.
    const Held go = *held;
    held.reset();
    GameObject* owner = engine().object(go.owner);
    Component* component = owner ? owner->getComponent(go.className) : nullptr;
    if (component) callOperation(*component, go.operation);
}

void Rivedi::Avanti() {
    // Stops at the last entry: with three entries, index 2 stays 2. The size is made an int before
    // 1 is taken off, because an unsigned 0 - 1 would wrap; an empty list thus gives index 0.
    indice = std::min<int>(indice + 1, std::max<int>(0, int(reviewList.size()) - 1));
    show();
}

void Rivedi::Indietro() {
    indice = std::max(indice - 1, 0);
    show();
}

void Rivedi::Pagina() {
    // Also turns away an empty list, where index 0 is already out of range.
    if (indice < 0 || indice >= int(reviewList.size())) return;
    const WrongAnswer& wrong = reviewList[std::size_t(indice)];
    const std::optional<CastlePages> pages =
        loadCastlePages(wrong.pagesKey, progress::languageCode());
    if (!pages) return;
    GameObject* review = panel();
    GameObject* page = review ? review->child("Pagina") : nullptr;
    if (!page) return;
    for (const Page& p : pages->approfondimenti) {
        // The entry names its page by title, and the match must be exact. The first match is shown
        // and ends the search; the warning below is reached only when no title fits.
        if (p.title != wrong.pagina) continue;
        if (Text* title = textOf(page->child("Titolo"))) title->text = p.title;
        if (Text* text = textOf(page->child("Testo"))) text->text = p.text;
        page->setActive(true);
        return;
    }
    logWarning("REVIEW", "no in-depth page \"" + wrong.pagina + "\" for " + wrong.pagesKey);
}

void Rivedi::ChiudiPagina() {
    GameObject* review = panel();
    if (GameObject* page = review ? review->child("Pagina") : nullptr) page->setActive(false);
}

void Rivedi::show() {
    GameObject* review = panel();
    if (!review) return;
    // Closes a page opened for the previous entry, so it does not stay over the new one.
    ChiudiPagina();
    const bool it = progress::italian();
    const int count = static_cast<int>(reviewList.size());
    auto write = [&](const char* name, const std::string& text) {
        if (Text* label = textOf(review->child(name))) label->text = text;
    };
    auto enable = [&](const char* name, bool on) {
        if (Button* b = quiz::buttonOf(review->child(name))) b->interactable = on;
    };
    if (count == 0) {
        write("Domanda", it ? "Nessuna risposta sbagliata in questo livello!"
                            : "No wrong answers in this level!");
        write("Giusta", "");
        write("Perche", "");
        write("Numero", "");
    } else {
        const WrongAnswer& wrong = reviewList[std::size_t(std::clamp(indice, 0, count - 1))];
        write("Domanda", wrong.domanda);
        write("Giusta", marked(kTick, wrong.giusta));
        write("Perche", wrong.perche);
        // Counted from 1 for the player: index 0 of three entries shows "1 / 3".
        write("Numero", std::to_string(indice + 1) + " / " + std::to_string(count));
    }
    // With three entries, going back is off at index 0 and going forward is off at index 2, as 3 <
    // 3 fails. With an empty list and index 0 both are off.
    enable("Indietro", indice > 0);
    enable("Avanti", indice + 1 < count);
    // The count is tested first, so an empty list is never indexed. "Leggi" is shown only for an
    // entry that names a page.
    const bool page = count > 0 && !reviewList[std::size_t(indice)].pagina.empty();
    if (GameObject* open = review->child("Leggi")) open->setActive(page);
}

CASTELLI_REGISTER_COMPONENT(Rivedi, [](auto& ops) {
    ops.add("Apri", &Rivedi::Apri)
        .add("Chiudi", &Rivedi::Chiudi)
        .add("Avanti", &Rivedi::Avanti)
        .add("Indietro", &Rivedi::Indietro)
        .add("Pagina", &Rivedi::Pagina)
        .add("ChiudiPagina", &Rivedi::ChiudiPagina);
});

}  // namespace castelli
