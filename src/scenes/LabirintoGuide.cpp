// What helps the player find their way in "Labirinto": the map (the button "Canvas"/"Mappa"
// below the markers' button, and the panel "Canvas"/"Pianta" in the middle, clear of the
// sticks), the letters strip "Canvas"/"Lettere Vinte" along the top with the right answer's
// "Giusto" and its flying letter "Volo", and the notice "Canvas"/"Avviso" below the strip.
//
// "Pianta" (1000 x 930, below the strip): the title at the top, the close button in its
// top-right corner, the drawing "Griglia" (820 x 820) with its layers "Celle", "Muri", "Segni",
// "Sopra" that the map fills as the player sees the maze.
#include "maze/Mappa.h"
#include "navigation/Bussola.h"
#include "navigation/Progress.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "quiz/StrisciaLettere.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

void buildMap(Scene& scene, GameObject& canvas) {
    GameObject& button = uikit::twinButton(scene, canvas, "Mappa", "Mappa", "Map",
                                           Place::at({0, 1}, {30, -580}, {300, 90}));
    button.addComponent<Mappa>();
    uikit::bind(button, button, "Mappa", "Mostra");

    // Below the letters strip (which ends at y 980) and above the bottom edge.
    GameObject& panel = uikit::panel(scene, canvas, "Pianta", Place::centre({0, -35}, {1000, 930}),
                                     "panel", uikit::kPanelStrongColour);
    uikit::LabelStyle title = uikit::headingStyle();
    title.fontSize = 48;
    uikit::twinLabels(scene, panel, "Mappa", "Map", Place::at({0.5f, 1}, {0, -12}, {500, 70}),
                      title);
    GameObject& close =
        uikit::iconButton(scene, panel, "Chiudi", "close", Place::at({1, 1}, {-14, -8}, {80, 80}));
    uikit::bind(close, button, "Mappa", "Chiudi");
    GameObject& grid = uikit::element(
        scene, panel, "Griglia", Place::centre({0, -42}, {Mappa::kGridSide, Mappa::kGridSide}));
    for (const char* layer : {"Celle", "Muri", "Segni", "Sopra"})
        uikit::element(scene, grid, layer, Place::fill());
    panel.setActive(false);
}

void buildCompass(Scene& scene, GameObject& canvas) {
    // Under the letters strip; shown only while the setting is on.
    GameObject& compass =
        uikit::element(scene, canvas, "Bussola", Place::at({0.5f, 1}, {0, -112}, {90, 90}));
    compass.addComponent<Bussola>();
    GameObject& arrow =
        uikit::image(scene, compass, "Freccia", "pointer", Place::fill(), uikit::kAccentColour);
    arrow.getComponent<Image>()->raycastTarget = false;
    arrow.setActive(false);
}

void buildStrip(Scene& scene, GameObject& canvas) {
    // Along the top, above the question panel (which ends at y 970): room for 14 boxes.
    GameObject& strip =
        uikit::element(scene, canvas, "Lettere Vinte", Place::at({0.5f, 1}, {0, -12}, {1140, 88}));
    strip.addComponent<StrisciaLettere>();

    // Over the question's text while the judged answers stay in view.
    GameObject& praise = uikit::panel(scene, canvas, "Giusto", Place::centre({0, 270}, {1000, 250}),
                                      "panel", Color{24, 110, 48, 255});
    praise.getComponent<Image>()->raycastTarget = false;
    uikit::LabelStyle big = uikit::headingStyle();
    big.fontSize = 104;
    big.color = uikit::kTextColour;
    uikit::label(scene, praise, "Text", progress::showsItalian() ? "Giusto!" : "Right!",
                 Place::fill(8), big);
    praise.setActive(false);

    GameObject& flying = uikit::element(scene, canvas, "Volo", Place::centre({0, 270}, {110, 110}));
    uikit::LabelStyle letter = uikit::headingStyle();
    letter.fontSize = 96;
    uikit::label(scene, flying, "Text", "", Place::fill(), letter);
    flying.setActive(false);
}

}  // namespace

void buildLabirintoGuide(Scene& scene, GameObject& canvas) {
    buildMap(scene, canvas);
    buildStrip(scene, canvas);
    buildCompass(scene, canvas);
    // Below the strip; held back while the introductions cover the screen.
    uikit::notice(scene, canvas, {"Canvas Intro/Panel", "Canvas/Introduzione"});
}

}  // namespace castelli
