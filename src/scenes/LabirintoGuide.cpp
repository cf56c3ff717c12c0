// What helps the player find their way in "Labirinto": the map (the button "Canvas"/"Mappa"
// below the markers' button, and the panel "Canvas"/"Pianta" in the middle, clear of the sticks)
// and the notice "Canvas"/"Avviso" at the top of the screen.
//
// "Pianta" (1000 x 1000, centred): the title at the top, the close button in its top-right
// corner, the drawing "Griglia" (860 x 860) with its layers "Celle", "Muri", "Segni", "Sopra"
// that the map fills as the player sees the maze.
#include "maze/Mappa.h"
#include "navigation/Avviso.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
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

    GameObject& panel = uikit::panel(scene, canvas, "Pianta", Place::centre({0, 0}, {1000, 1000}),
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

void buildNotice(Scene& scene, GameObject& canvas) {
    // Below the letters strip, above the question panel's text.
    GameObject& notice =
        uikit::panel(scene, canvas, "Avviso", Place::at({0.5f, 1}, {0, -205}, {1100, 100}), "panel",
                     uikit::kPanelStrongColour);
    notice.getComponent<Image>()->raycastTarget = false;
    uikit::LabelStyle style = uikit::buttonStyle();
    style.fontSize = 44;
    style.color = uikit::kAccentColour;
    uikit::label(scene, notice, "Text", "", Place::fill(10), style);
    Avviso& avviso = notice.addComponent<Avviso>();
    avviso.coperture = {"Canvas Intro/Panel", "Canvas/Introduzione"};
}

}  // namespace

void buildLabirintoGuide(Scene& scene, GameObject& canvas) {
    buildMap(scene, canvas);
    buildNotice(scene, canvas);
}

}  // namespace castelli
