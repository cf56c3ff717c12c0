// The enigma controller on "Risposta_object": picks the level's enigma before the dungeon
// loads, sets the dungeon's labels when it has loaded, builds the enigma board from the letters
// found, runs the hint clock and checks the word.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "quiz/QuestionBank.h"

namespace castelli {

class Risposta : public ComponentOf<Risposta> {
  public:
    // ---- the level's enigma ----
    std::string risposta_ans;   ///< the solution, as in the bank
    std::string domandafinale;  ///< the riddle
    std::string castello;       ///< scene name of the castle last given to Prova
    std::string castello1;      ///< bank tag of that castle
    std::vector<Anagrams> arrayanagrams;
    int r = 0;  ///< index of the level's enigma in arrayanagrams

    // ---- the board and the hint ----
    std::string dfd;     ///< the hint: one character per letter, "-" until revealed
    int j = 0;           ///< hint letters revealed so far
    float Timer2 = 0;    ///< seconds since the last hint letter
    bool finale = false; ///< the board is built and the hint clock runs
    float tempo_salvato = 0;  ///< set in the scene only; the level clock of a new level
    ObjectRef Lettere_text;   ///< template of a slot and of a tile

    /// The letters line handed to Prova, written into the letters label when the dungeon loads.
    static std::string appoggioLabel;

    void awake() override;

    /// Sets up the level's enigma for castle `Messaggio` ("" keeps the castle held): `numero` -1
    /// draws a new enigma, another value keeps enigma `r`; `appoggio` is the letters line to show.
    void Prova(const std::string& Messaggio, int numero, const std::string& appoggio, float time);

    void SetCampi(std::string letters);
    void SetFinale(std::string letters);
    void lettera();
    void RispAnagramma();
    void Riprova();
    void Delay();
    void Close();
    int GetNumber() const { return r; }
    void SetNumber(int number) { r = number; }
};

}  // namespace castelli
