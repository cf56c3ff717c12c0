// The dungeon "Labirinto", level 1 of every castle: the skeleton that the parts of the quiz, the
// maze, the player and the enigma fill (SceneParts.h).
//
// Draw order, bottom first: the 3D dungeon; "Canvas" (the heads-up display: the movement stick,
// the quiz's panels, the gear, the story introduction, the options panel, the enigma board's
// popups); "Canvas Background" (covers the screen until the maze is built); "Canvas Intro"
// (the castle's introduction page and the play button); "Loading" (the overlay of the loads).
#include <string>

#include "navigation/Aiuto.h"
#include "navigation/Back.h"
#include "navigation/Castles.h"
#include "navigation/Close.h"
#include "navigation/Introduzione.h"
#include "navigation/Play.h"
#include "navigation/Progress.h"
#include "navigation/Settings.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

bool sceneHas(const Scene& scene, std::string_view name) {
    bool found = false;
    scene.forEachObject([&](GameObject& o) { found = found || o.name() == name; });
    return found;
}

void buildOptions(Scene& scene, GameObject& canvas) {
    // Row 0 is the save button's (the enigma part adds "Save").
    GameObject& option = uikit::optionsPanel(scene, canvas, "Pausa", "Paused");
    const bool it = progress::showsItalian();
    GameObject& leave =
        uikit::button(scene, option, "Back", it ? "Torna ai castelli" : "Back to the castles",
                      uikit::optionsRow(1));
    uikit::bind(leave, canvas, "Back", "Backhome");
    uikit::settingsButton(scene, option, canvas, 2);
    GameObject& close =
        uikit::button(scene, option, "Button", it ? "Riprendi" : "Resume", uikit::optionsRow(4));
    uikit::bind(close, canvas, "Settings", "close_panel_option");
}

void buildHelp(Scene& scene, GameObject& canvas) {
    GameObject* board = canvas.child("Game Over");
    if (!board) {
        board = &uikit::panel(scene, canvas, "Game Over", Place::centre({0, 0}, {1260, 900}));
        uikit::label(scene, *board, "Text1", "", Place::centre({0, 190}, {1180, 60}),
                     uikit::headingStyle())
            .getComponent<Text>()
            ->setEnabled(false);
    }
    if (GameObject* hint = board->child("Text1")) {
        Text* label = hint->getComponent<Text>();
        if (label && label->text.empty()) {
            label->text = progress::showsItalian() ? "Ogni 10 secondi appare una lettera in più"
                                                   : "One more letter appears every 10 seconds";
        }
    }
    GameObject& help =
        uikit::iconButton(scene, *board, "Help", "help", Place::at({1, 0}, {-24, 24}, {100, 100}),
                          Color{30, 24, 18, 255});  // dark ink on the light board
    uikit::bind(help, canvas, "Aiuto", "Help");
}

void buildCanvasBackground(Scene& scene) {
    GameObject& cover = uikit::canvas(scene, "Canvas Background", 5);
    uikit::panel(scene, cover, "Panel", Place::fill(), "", uikit::kBackdropColour);
    uikit::image(scene, cover, "Image", "loading", Place::centre({0, 0}, {300, 300}))
        .getComponent<Image>()
        ->spinning = true;
}

void buildCanvasIntro(Scene& scene) {
    GameObject& intro = uikit::canvas(scene, "Canvas Intro", 10);
    GameObject& panel =
        uikit::panel(scene, intro, "Panel", Place::fill(), "", uikit::kBackdropColour);
    for (int i = 0; i < 5; ++i) {
        // Panel0 .. Panel4 in the order of their numbers, each in both languages.
        const std::string name = "Panel" + std::to_string(i);
        for (const Castle& castle : kCastles) {
            if (castle.introPanel != name) continue;
            uikit::castleIntroPage(scene, panel, castle, kItalian, false);
            uikit::castleIntroPage(scene, panel, castle, kEnglish, false);
        }
    }
    GameObject& play = uikit::introPlayButton(scene, panel, intro);
    intro.addComponent<Play>();
    play.setActive(false);
    panel.setActive(false);
}

void buildLabirinto(Scene& scene) {
    GameObject& canvas = uikit::canvas(scene, "Canvas");
    canvas.addComponent<Settings>();
    canvas.addComponent<Back>();
    canvas.addComponent<Close>();
    canvas.addComponent<Aiuto>();
    canvas.addComponent<Introduzione>();
    uikit::movementStick(scene, canvas);

    buildLabirintoQuiz(scene, canvas);
    buildLabirintoMaze(scene, canvas);
    buildLabirintoPlayer(scene, canvas);
    if (!sceneHas(scene, "FPSController")) scene.createObject("FPSController");
    buildLabirintoGuide(scene, canvas);

    // The start platform, removed when the player presses play.
    GameObject& esagono = scene.createObject("Esagono");
    esagono.transform().setLocalPosition({0.0f, 0.05f, 0.0f});
    esagono.transform().setLocalScale({2.4f, 0.1f, 2.4f});
    MeshRenderer& plate = esagono.addComponent<MeshRenderer>();
    plate.primitive = Primitive::Cylinder;
    plate.material = "gold";

    uikit::storyPanel(scene, canvas);
    uikit::gearButton(scene, canvas);  // over the introduction: the options stay within reach
    buildOptions(scene, canvas);
    buildLabirintoEnigma(scene, canvas);
    buildHelp(scene, canvas);
    buildLabirintoGameOver(scene, canvas);
    uikit::settingsPanel(scene, canvas);
    uikit::panelAnimations(canvas);

    buildCanvasBackground(scene);
    buildCanvasIntro(scene);
    uikit::loadingOverlay(scene);
}

}  // namespace

CASTELLI_REGISTER_SCENE("Labirinto", 3, buildLabirinto);

}  // namespace castelli
