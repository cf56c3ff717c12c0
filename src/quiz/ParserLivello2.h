// The rooms-level quiz: the component on "Canvas" of each castle's rooms scene.
//
// When the rooms scene has loaded it starts the level-2 time from the dungeon time stored under
// "tempo " + scene name and shows the castle's introduction page. The right key asks the
// castle's final question from the rooms bank "Livello2"; the answer buttons pass the press
// here. A right answer stops the time, shows the victory panel "Vittoria" + language code with
// the total time, marks the castle "Finito" and goes back to "Home" 5 seconds later; a wrong one
// shows "Perso" and loads the same rooms scene again 3 seconds later. There are no hearts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "quiz/QuestionBank.h"

namespace castelli {

class ParserLivello2 : public ComponentOf<ParserLivello2> {
  public:
    /// Seconds the victory panel shows before "Home" loads.
    static constexpr float kHomeDelay = 5.0f;
    /// Seconds the game-over panel shows before the rooms load again.
    static constexpr float kRestartDelay = 3.0f;

    // ---- class-wide ----
    static ObjectRef panel;  ///< the question panel "Canvas"/"Enigma"
    static float Timer;      ///< the castle's time: dungeon time plus time in the rooms, seconds
    static bool bolean;      ///< whether Timer runs

    // ---- this level ----
    std::vector<Questions> arrayquestions;  ///< the castle's questions from the last bank read
    std::string Castle;                     ///< bank tag of the last read
    ObjectRef testo;                        ///< the question label "Canvas"/"Enigma"/"Text"
    ObjectRef risposta1;                    ///< the label "Text" of each answer button
    ObjectRef risposta2;
    ObjectRef risposta3;
    ObjectRef risposta4;
    ObjectRef button1;  ///< the answer buttons "Risposta 1" ... "Risposta 4"
    ObjectRef button2;
    ObjectRef button3;
    ObjectRef button4;
    ComponentRef<AudioSource> win;    ///< first sound of "Audio"
    ComponentRef<AudioSource> loose;  ///< second sound of "Audio"

    void awake() override;
    void onSceneLoaded(std::string_view sceneName) override;
    void update(float dt) override;
    void fixedUpdate(float dt) override;

    /// Asks the final question: one of the castle's rooms questions, drawn at random.
    void GetDomanda();
    /// Judges the answer text `risposta` to the question text `domanda`; `button` is the
    /// pressed answer button.
    void CheckAnswerLivello2(const std::string& risposta, const std::string& domanda,
                             GameObject& button);
    /// Hides "Perso" and loads the rooms scene of the stored castle again.
    void Restart();
    /// Removes the enigma controller, hides the victory panel, empties the letters line and
    /// loads "Home".
    void Home();

    /// The victory text for the language code `lingua`, the scene name `castello` and a time.
    static std::string victoryText(std::string_view lingua, std::string_view castello,
                                   float seconds);
    /// A time as the victory panel writes it: "hh:mm:ss" from the time rounded to the
    /// millisecond, ".fffffff" when the milliseconds are not zero, "d." before it from a day on,
    /// cut to its first 10 characters (754.3 s: "00:12:34.3").
    static std::string durationText(float seconds);

  private:
    void findQuestionPanel();
    void startLevel(std::string_view sceneName);
    void readBackKey();

    std::int64_t backHandledFrame_ = -1;
};

}  // namespace castelli
