// The enigma's part of "Labirinto": the board's pieces on "Canvas"/"Game Over" (the outcome
// label "Esito", the check button, the template "Lettere_text" of the slots and tiles), the save
// button of the options panel with its "saved" popup, the save component, the pick-up trigger
// on the player and the tap on the letter pads.
//
// Layout of "Game Over" (1260 x 900, centred; the quiz part puts the riddle at the top and the
// hint below it): slots at y 100 and tiles at y -100 (80 apart, 72 wide), "Esito" at y -215,
// the check button at y -345. The "saved" popup shows left of the options panel.
#include <string>

#include "maze/HoverPad.h"
#include "maze/Risposta.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "rooms/touch1.h"
#include "save/Salvataggio.h"
#include "save/Textsalva.h"
#include "save/Textsave.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

constexpr Color kInk{30, 24, 18, 255};
constexpr Color kWonInk{24, 110, 48, 255};

GameObject& boardPanel(Scene& scene, GameObject& canvas) {
    if (GameObject* existing = canvas.child("Game Over")) return *existing;
    return uikit::panel(scene, canvas, "Game Over", Place::centre({0, 0}, {1260, 900}));
}

void buildTileTemplate(Scene& scene) {
    // A button whose first child is the label "Text"; the board names and places the copies.
    GameObject& tile = scene.createTemplate("Lettere_text");
    RectTransform& rect = tile.addComponent<RectTransform>();
    rect.place({0.5f, 0.5f}, {0, 0}, {72, 72});
    Image& face = tile.addComponent<Image>();
    face.picture = "button";
    face.color = uikit::kAccentColour;
    tile.addComponent<Button>();
    uikit::LabelStyle letter = uikit::buttonStyle();
    letter.fontSize = 52;
    letter.color = uikit::kBackdropColour;
    uikit::label(scene, tile, "Text", "", Place::fill(), letter);
}

void buildBoard(Scene& scene, GameObject& canvas) {
    GameObject& board = boardPanel(scene, canvas);
    uikit::LabelStyle outcome = uikit::headingStyle();
    outcome.fontSize = 64;
    outcome.color = kWonInk;
    uikit::label(scene, board, "Esito", "", Place::centre({0, -215}, {900, 90}), outcome)
        .setActive(false);
    // What to do, between the slots and the tiles.
    uikit::LabelStyle how = uikit::bodyStyle();
    how.alignment = TextAlign::MiddleCenter;
    how.fontSize = uikit::kSmallSize;
    how.color = kInk;
    GameObject& line = uikit::element(scene, board, "Istruzioni", Place::centre({0, 0}, {900, 52}));
    uikit::twinLabels(scene, line, "Tocca le lettere nell'ordine giusto",
                      "Tap the letters in the right order", Place::fill(), how);

    GameObject& check = uikit::twinButton(scene, board, "Controlla", "Controlla", "Check",
                                          Place::centre({0, -345}, {460, 110}));
    check.getComponent<Image>()->color = kInk;
    // The controller usually comes from "Home"; a dungeon loaded on its own finds it later.
    if (GameObject* controller = engine().findByName(Risposta::kObjectName, true)) {
        uikit::bind(check, *controller, "Risposta", "RispAnagramma");
    } else {
        check.getComponent<Button>()->addListener([] {
            if (Risposta* enigma = Risposta::controller()) enigma->RispAnagramma();
        });
    }
    buildTileTemplate(scene);
}

void buildSave(Scene& scene, GameObject& canvas) {
    if (GameObject* option = canvas.child("Option"); option && !option->child("Save")) {
        GameObject& save = uikit::twinButton(scene, *option, "Save", "Salva la partita",
                                             "Save the game", uikit::optionsRow(0));
        uikit::bind(save, canvas, "Salvataggio", "Save");
    }
    // Beside the options panel (x 440 .. 1480), so it hides none of its buttons.
    GameObject& popup =
        uikit::panel(scene, canvas, "Salvato", Place::at({0, 0.5f}, {30, 0}, {380, 180}), "panel",
                     uikit::kPanelStrongColour);
    GameObject& word =
        uikit::label(scene, popup, "Text", "", Place::fill(16), uikit::headingStyle());
    word.addComponent<Textsalva>();
    popup.addComponent<Textsave>();
    popup.setActive(false);
    canvas.addComponent<Salvataggio>();
}

void buildPickUps(Scene& scene) {
    scene.forEachObject([](GameObject& object) {
        if (object.name() == "FPSController" && !object.getComponent<HoverPad>())
            object.addComponent<HoverPad>();
    });
    for (GameObject* pad : scene.templates()) {
        const std::string& name = pad->name();
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' && !pad->getComponent<touch1>())
            pad->addComponent<touch1>();
    }
}

}  // namespace

void buildLabirintoEnigma(Scene& scene, GameObject& canvas) {
    buildBoard(scene, canvas);
    buildSave(scene, canvas);
    buildPickUps(scene);
}

}  // namespace castelli
