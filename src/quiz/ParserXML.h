// The dungeon quiz: asks the castle's questions at the letter pads, judges the answers, keeps
// the level's hearts, right answers, letters line and asked questions, and opens the enigma
// panel once every letter of the solution is won.
//
// `ParserXML` is the quiz engine, a plain object; its level state is class-wide and outlives
// the engine object and the scene (the save, the maze builder, the enigma controller and the
// answer buttons read and reset it). `appoggio` is the component on "Canvas" of "Labirinto"
// that makes the engine and forwards the pad's and the answer buttons' calls to it.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "quiz/QuestionBank.h"

namespace castelli {

class ParserXML {
  public:
    // ---- the level's state (class-wide) ----
    // These name the fields of the shared level state (navigation/LevelState.h).
    static int& vite_int;     ///< hearts left in the level
    static int& cont_esatte;  ///< right answers so far; the next free place of the letters line
    /// The letters line: one place per letter of the solution, won letters from the start in
    /// the order won, '-' for the rest; none before the level's first question.
    static std::optional<std::string>& appoggio;
    static std::set<int>& hashset;  ///< positions (in the castle's questions) already asked
    static ObjectRef panel;         ///< the question panel "Canvas"/"Panel"
    static ObjectRef Game_Over;     ///< the enigma panel "Canvas"/"Game Over", found at the win
    static ObjectRef vite01;        ///< heart 1, "Canvas"/"Vite"/"Button"
    static ObjectRef vite02;        ///< heart 2, "Canvas"/"Vite"/"Button (1)"
    static ObjectRef vite03;        ///< heart 3, "Canvas"/"Vite"/"Button (2)"

    // ---- the work of one engine ----
    std::vector<Questions> arrayquestions;  ///< the castle's questions from the last bank read
    std::string Castle;                     ///< bank tag of the last read
    ObjectRef Obj_tmp;                      ///< the pad whose question is open
    bool Risposta_esito = false;            ///< whether the last judged answer was right

    /// Takes the hearts count of the answer buttons and finds the three hearts.
    ParserXML();

    /// Asks a question for the pad `Obj`: draws one of the castle's questions not asked yet and
    /// shows it with its two to four answers.
    void getDomanda(GameObject& Obj);
    /// Judges the answer text `risposta` to the question text `domanda` (`button` is the pressed
    /// answer button); returns the hearts left.
    int CheckAnswer(const std::string& risposta, const std::string& domanda, GameObject& button);
    bool GetRisposta_esito() const { return Risposta_esito; }
    /// Opens the enigma panel and hands the letters line to the enigma controller.
    void win();

    /// Sets the hearts count of the level.
    static void SetVite(int vite) { vite_int = vite; }
    /// The letters line as text; "" when there is none.
    static std::string GetAppoggio();
    /// Letters won so far: the places of the letters line that hold a letter.
    static int lettersWon();
    /// Restores the letters line from `appoggioload`, counting its letters into cont_esatte
    /// (callers set cont_esatte to 0 first), and empties the asked questions.
    static void SetAppoggio(const std::string& appoggioload);
};

/// The quiz component on "Canvas" of "Labirinto": holds the engine and forwards to it.
class appoggio : public ComponentOf<appoggio> {
  public:
    appoggio() = default;
    /// A copy never shares the original's engine: it makes its own at its creation.
    appoggio(const appoggio& other) : ComponentOf(other), Risposta_esito(other.Risposta_esito) {}

    std::unique_ptr<ParserXML> parser;  ///< the engine; none outside "Labirinto"
    bool Risposta_esito = false;        ///< copy of the engine's result of the last answer

    void awake() override;

    /// Asks a question for the pad `obj` (the pick-up trigger calls this).
    void GetDomanda(GameObject& obj);
    /// Judges an answer (the answer buttons call this); returns the hearts left.
    int CheckAnswer(const std::string& risposta, const std::string& domanda, GameObject& button);
    bool GetRisposta_esito() const { return Risposta_esito; }
    /// Opens the enigma board with the letters found (a resumed level that has them all).
    void win();
    /// Loads "Labirinto" anew with the letters line cleared (bound to a button).
    void Restart();
};

}  // namespace castelli
