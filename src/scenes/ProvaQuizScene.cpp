/*
 * Builds a small scene for exercising the quiz without walking a maze: the dungeon's quiz panels,
 * a second question panel for the rooms, a maze builder that holds templates, and a row of letter
 * pads. Once the scene is loaded, the component hides the open panels and writes the score label.
 * Tocca then takes a pad's path and opens the panel that fits the current place. The solution in
 * the setup feeds both the maze builder and the enigma object.
 */
#include "scenes/ProvaQuizScene.h"

#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "navigation/MobileJoystick.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "quiz/ClickRisposta.h"
#include "quiz/Domanda.h"
#include "quiz/ParserXML.h"
#include "quiz/QuizScene.h"
#include "scenes/QuestionPanel.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

/// Does for the scripts what the pick-up trigger does when the player walks into a pad, and
/// what the enigma controller does when the dungeon has loaded.
class ProvaQuiz : public ComponentOf<ProvaQuiz> {
  public:
    // The builders leave these four panels active, so they are closed here before the first touch.
    // The label reads right answers over solution length: none right out of a five-letter solution
    // gives "0/5". "MazeSpawner" and "Risposte Esatte" must exist, because their lookups are
    // dereferenced without a check.
    void onSceneLoaded(std::string_view) override {
        setActive(engine().find("Canvas/Panel"), false);
        setActive(engine().find("Canvas/Enigma"), false);
        setActive(engine().find("Canvas/Game Over"), false);
        setActive(engine().find("Canvas/Score"), false);
        const MazeSpawner* maze = engine().find("MazeSpawner")->getComponent<MazeSpawner>();
        uikit::setLabel(
            *engine().find("Canvas/Risposte Esatte"),
            std::to_string(ParserXML::cont_esatte) + "/" + std::to_string(maze->Risposta.size()));
    }

    // Takes a scene path such as "Pads/A(Clone)". An unknown path logs a warning and changes
    // nothing: the stick keeps working and no panel opens.
    void Tocca(std::string path) {
        GameObject* pad = engine().find(path);
        if (!pad) {
            logWarning("PROVA", "no pad at '" + path + "'");
            return;
        }
        if (MobileJoystick* stick = quiz::movementStick()) stick->Suspend();
        if (quiz::inDungeon()) {
            setActive(engine().find("Canvas/Panel"), true);
            engine().find("Canvas")->getComponent<appoggio>()->GetDomanda(*pad);
        } else {
            // Outside the dungeon the pad only has to exist; the panel shows the fixed texts given
            // to it by the builder.
            setActive(engine().find("Canvas/Enigma"), true);
        }
    }
};
CASTELLI_REGISTER_COMPONENT(ProvaQuiz, [](auto& ops) { ops.add("Tocca", &ProvaQuiz::Tocca); });

}  // namespace

void buildProvaQuiz(Scene& scene, const ProvaQuizSetup& setup) {
    GameObject& canvas = uikit::canvas(scene, "Canvas");
    uikit::movementStick(scene, canvas);
    // With no wrong-answer panel passed, the buttons of this panel leave panel_lose unset, unlike
    // those of "Panel".
    GameObject& rooms = buildQuestionPanel(scene, canvas, "Enigma", nullptr);
    uikit::setLabel(*rooms.child("Text"), "Domanda finale?");
    for (std::size_t i = 0; i < quiz::kAnswerButtons.size(); ++i)
        uikit::setLabel(*rooms.child(quiz::kAnswerButtons[i]), "Risposta " + std::to_string(i + 1));
    buildLabirintoQuiz(scene, canvas);
    buildLabirintoGameOver(scene, canvas);

    std::string upper = setup.soluzione;
    // The cast to unsigned char matters: toupper is undefined for negative values, which accented
    // bytes can be.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The builder gets the 26 pad templates and a goal, so it records free spots at the dead
    // ends and can place a pad again after a wrong answer; with no "Canvas Background" it
    // places none of its own, and the pads below stay the only ones.
    MazeSpawner& maze = scene.createObject("MazeSpawner").addComponent<MazeSpawner>();
    maze.Risposta = upper;
    maze.GoalTemplate = scene.createTemplate("Goal").ref();
    // Pushed in alphabetical order, so A is at index 0, C at 2 and Z at 25.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        GameObject& pad = scene.createTemplate(std::string(1, letter));
        pad.setTag("Lettera");
        pad.addComponent<BoxCollider>().isTrigger = true;
        maze.LettereTemplates.push_back(pad.ref());
    }

    // An enigma object that already exists keeps its own riddle and solution; the setup fills only
    // a new one.
    if (!engine().find("Risposta_object")) {
        Risposta& enigma = scene.createObject("Risposta_object").addComponent<Risposta>();
        enigma.risposta_ans = setup.soluzione;
        enigma.domandafinale = setup.indovinello;
    }

    GameObject& loading = scene.createObject("Loading");
    for (const char* name : {"ImageIT", "ImageEN", "Image (1)"})
        scene.createObject(name, &loading).setActive(false);

    GameObject& pads = scene.createObject("Pads");
    for (std::size_t i = 0; i < setup.pads.size(); ++i) {
        GameObject& pad = scene.createObject(std::string(1, setup.pads[i]) + "(Clone)", &pads);
        pad.setTag("Lettera");
        // Pads stand one cell width apart along x: the third, index 2, is at x 10, z 10.
        pad.transform().setLocalPosition({5.0f * static_cast<float>(i), 1.0f, 10.0f});
        pad.addComponent<BoxCollider>().isTrigger = true;
    }
    for (int i = 0; i < 2; ++i) scene.createObject("Segno").setTag("Mark");

    scene.createObject("ProvaQuiz").addComponent<ProvaQuiz>();
}

CASTELLI_REGISTER_SCENE("Prova Quiz", 1001, [](Scene& scene) { buildProvaQuiz(scene); });

}  // namespace castelli
