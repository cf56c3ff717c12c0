// Save and resume of dungeon levels, on "Canvas" of "Home" and of "Labirinto".
//
// - `Save` (the save button of the dungeon's options) writes the level in progress to the file
//   of the stored castle and language and shows the "saved" popup.
// - `LoadNumero` (the castle buttons of "Home") sends a castle whose dungeon is solved to its
//   rooms; otherwise it resumes the castle's save in the current language, or prepares a fresh
//   level, has the enigma controller take the castle's enigma and loads "Labirinto".
// - At its creation in "Labirinto" it resets the level unless a resume just happened ("Load").
// - `Delete` asks to erase all progress, `Si` erases it (the ten saves and every preference but
//   the language), `No` closes the question.
//
// A save that cannot be resumed (not a record, or values that do not fit the castle's enigmas)
// is moved aside as NAME.bad with a warning, and the castle starts fresh.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "quiz/QuestionBank.h"
#include "save/PlayerData.h"

namespace castelli {

class PermanentLoading;
class Risposta;

class Salvataggio : public ComponentOf<Salvataggio> {
  public:
    ComponentRef<Risposta> Rispo;         ///< the enigma controller on "Risposta_object"
    ComponentRef<Animator> animator;      ///< the animator of "Canvas"
    std::optional<PlayerData> Pd;         ///< the record last read, none before
    ComponentRef<PermanentLoading> Load;  ///< the overlay last used

    void awake() override;

    /// Writes the level in progress to the save file of the stored castle and language.
    void Save();
    /// Routes castle `castello` (a scene name) to its rooms or to the dungeon, resuming a save.
    void LoadNumero(std::string castello);
    /// Asks to confirm the erase.
    void Delete();
    /// Erases all progress but the language.
    void Si();
    /// Closes the confirmation.
    void No();

  private:
    Animator* canvasAnimator();
    PermanentLoading* overlay();
    bool readSave(const std::string& castello, const std::string& code);
};

/// Why a record read from a save file cannot be resumed against the castle's enigmas ("" when
/// it can): hearts outside 1..3, an enigma number outside the list, a letters line whose length
/// differs from the enigma's solution or that holds a letter the solution cannot give (one it
/// lacks, or one more often than it has it), a clock that is not a finite non-negative number.
std::string problemWithSave(const PlayerData& data, std::span<const Anagrams> enigmas);

/// The record of the dungeon level in progress as a save would hold it, or nothing when the
/// level must not be saved now (`why` says why): no enigma controller, or a record that could
/// not be resumed, as with no hearts left while the lost game's panel is due. Every writer of a
/// save asks this first, so a refused save leaves the earlier one as it was.
std::optional<PlayerData> levelToSave(std::string* why = nullptr);

}  // namespace castelli
