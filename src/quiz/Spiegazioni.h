// What the game teaches after an answer: the "why" of each question and the in-depth page that
// tells more, read from the banks beside the questions, and the review of the level's wrong
// answers.
//
// A question of a bank may carry both, the loader of the questions leaves them alone:
//
//   <domanda pagina="Sotto il Monte Calvario">     title of one of the castle's in-depth pages
//     <testo>...</testo> <risposte>...</risposte>
//     <perche>Because ... (one line)</perche>
//   </domanda>
//
// A question without them shows no why line and offers no page.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "quiz/QuestionBank.h"

namespace castelli {

/// The why of one question and the title of its page; either may be empty.
struct Explanation {
    std::string perche;
    std::string pagina;
};

/// The explanations of the castle's questions in a bank's XML text, by question text.
std::map<std::string, Explanation> parseExplanations(std::string_view xml,
                                                     std::string_view castleTag);
/// The same from the resource bankBaseName + languageCode (nothing when it cannot be read).
std::map<std::string, Explanation> loadExplanations(std::string_view bankBaseName,
                                                    std::string_view languageCode,
                                                    std::string_view castleTag);

/// One wrong answer of the level, as the review shows it.
struct WrongAnswer {
    std::string domanda;
    std::string giusta;  ///< the right answer(s), one a line
    std::string perche;
    std::string pagina;
    std::string pagesKey;  ///< the castle's page set the page is looked up in
};

namespace spiegazioni {

/// The level whose wrong answers are kept: a new one (another scene than the level's, the
/// castle choice, the menu) forgets them.
void sceneLoaded(std::string_view sceneName);
/// The wrong answers of the level so far, oldest first.
const std::vector<WrongAnswer>& wrongAnswers();

/// After a judged answer on the question panel `panel`: a tick beside each right answer, a
/// cross beside the pressed one if it is wrong, and the why line over the question, and the
/// wrong answer noted for the review. `dungeon` picks the bank. Returns the why ("" if none).
std::string judged(GameObject* panel, const Questions& question, const std::string& pressed,
                   bool dungeon);
/// Takes the marks and the why line off the question panel.
void clear(GameObject* panel);
/// The text a panel shown after the final question writes: the right answer with its tick,
/// the pressed one with its cross when it was wrong, and the why.
std::string verdict(const Questions& question, const std::string& pressed, const std::string& why);

}  // namespace spiegazioni

/// The review panel "Canvas"/"Rivedi" (this component sits on "Canvas"): pages through the level's
/// wrong answers, each with its right answer, its why and a button that opens its in-depth page.
/// While it is open, the scene change its panel has scheduled waits and goes on when it closes.
class Rivedi : public ComponentOf<Rivedi> {
  public:
    int indice = 0;  ///< the wrong answer shown

    /// Opens the review at the first wrong answer.
    void Apri();
    /// Closes it; a held scene change goes on now.
    void Chiudi();
    void Avanti();
    void Indietro();
    /// Opens the in-depth page of the wrong answer shown.
    void Pagina();
    /// Closes the page.
    void ChiudiPagina();

    /// Whether a review is open in the loaded scene; if so, `operation` of `owner` is held and
    /// called when it closes. Scene changes scheduled by the panels ask this first.
    static bool hold(Component& owner, std::string_view operation);

  private:
    GameObject* panel();  ///< "Rivedi" under this component's canvas
    void show();
};

}  // namespace castelli
