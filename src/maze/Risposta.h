// The enigma controller on "Risposta_object": picks the level's enigma before the dungeon
// loads, sets the dungeon's labels when it has loaded, builds the enigma board from the letters
// found, runs the hint clock and checks the word.
//
// The board lives on "Canvas"/"Game Over": a row of answer slots named "0", "1", ... (each with
// a `Rimuovi`) above a row of letter tiles named by their letter and position ("L0", "A1", ...),
// each a copy of the template "Lettere_text" (a button whose first child is the label "Text").
// A tile carries a `Risposta` of its own, whose only work is `lettera`: the tile moves into the
// lowest empty slot. The controller on "Risposta_object" is the only one that persists, runs
// the hint clock and answers the scene loads.
//
// The level ends 4 seconds after the right word with the loading overlay, and 0.9 seconds after
// that the castle's rooms scene starts loading in the background; leaving the dungeon before
// that cancels it. Each dungeon load starts the controller's board and hint afresh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "navigation/LevelState.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "quiz/QuestionBank.h"

namespace castelli {

class MazeSpawner;

class Risposta : public ComponentOf<Risposta>, public LevelEnigma {
  public:
    /// Name of the persistent object that carries the controller.
    static constexpr std::string_view kObjectName = "Risposta_object";
    /// Seconds between two hint letters.
    static constexpr float kHintPeriod = 10.0f;

    // ---- the level's enigma ----
    std::string risposta_ans;             ///< the solution, as in the bank
    std::string domandafinale;            ///< the riddle
    std::string castello;                 ///< scene name of the castle last given to Prova
    std::string castello1;                ///< bank tag of that castle
    std::vector<Anagrams> arrayanagrams;  ///< the castle's enigmas, in bank order
    int r = 0;                            ///< index of the level's enigma in arrayanagrams

    // ---- the board and the hint ----
    std::string dfd;               ///< the hint: one character per letter, '-' until revealed
    int j = 0;                     ///< hint letters revealed so far
    float Timer2 = 0;              ///< seconds since the last hint letter
    bool finale = false;           ///< the board is built and the hint clock runs
    float tempo_salvato = 0;       ///< set in the scene only; the level clock of a new level
    ObjectRef Lettere_text;        ///< template of a slot and of a tile
    ComponentRef<Text> gameover1;  ///< the hint label "Canvas"/"Game Over"/"Text1"

    // ---- found when the dungeon has loaded ----
    ObjectRef Game_Over;              ///< the enigma panel "Canvas"/"Game Over"
    ObjectRef panel;                  ///< the question panel "Canvas"/"Panel"
    ObjectRef Score;                  ///< the time panel "Canvas"/"Score"
    ObjectRef PanelRisposte_esatte;   ///< the right-answers panel "Canvas"/"Risposte Esatte"
    ComponentRef<Text> LabelDomanda;  ///< its label
    ObjectRef paneldmd;               ///< the letters panel "Canvas"/"DomandaFinale"
    ComponentRef<Text> Lettere;       ///< its letters label
    ComponentRef<MazeSpawner> maze;   ///< the maze builder
    ObjectRef Load;                   ///< the loading overlay "Loading"

    /// The letters line handed to Prova, written into the letters label when the dungeon loads.
    static std::string appoggioLabel;

    void awake() override;
    void onSceneLoaded(std::string_view sceneName) override;
    void fixedUpdate(float dt) override;

    /// Sets up the level's enigma for castle `Messaggio` ("" keeps the castle held): `numero` -1
    /// draws a new enigma, another value keeps enigma `r`; `appoggio` is the letters line to show.
    /// False when no enigma can be held (the castle has none and none was held before).
    bool Prova(const std::string& Messaggio, int numero, const std::string& appoggio, float time);

    const std::string& solution() const override { return risposta_ans; }
    const std::string& riddle() const override { return domandafinale; }
    const std::string& castleSceneName() const override { return castello; }
    /// The slots, then the tiles of `letters`.
    void openBoard(const std::string& letters) override {
        SetCampi(letters);
        SetFinale(letters);
    }

    /// Builds the row of empty answer slots, one per character of `letters`.
    void SetCampi(std::string letters);
    /// Builds the row of letter tiles, one per character of `letters`, and starts the hint clock.
    void SetFinale(std::string letters);
    /// A tile was clicked: its letter goes into the lowest empty slot.
    void lettera();
    /// Checks the word on the slots against the solution.
    void RispAnagramma();
    /// Hides the check's outcome (2 seconds after a wrong word).
    void Riprova();
    /// Shows the overlay and, 0.9 seconds later, loads the castle's rooms (4 s after the win).
    void Delay();
    /// Hides the hint label.
    void Close();
    int GetNumber() const { return r; }
    void SetNumber(int number) { r = number; }

    /// Whether this is the controller on "Risposta_object" (not a tile's component).
    bool isController() const;
    /// The controller of the loaded scenes, or nullptr.
    static Risposta* controller();

  private:
    void startLevel();
    void setUpDungeon();
    GameObject* board();
    GameObject* copyTemplate(GameObject& parent);
    Routine loadRoomsLater();
};

/// Local position (x, y) of slot or tile `index` in a row of `count` on the enigma board;
/// `slotRow` gives the slots' row (y 100), else the tiles' row (y -100).
glm::vec2 enigmaBoardPosition(int index, int count, bool slotRow);

}  // namespace castelli
