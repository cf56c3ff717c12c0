// The five rooms scenes, level 2 of each castle, named by the castle's scene name: the skeleton
// of the heads-up display (movement stick, gear and options panel, story introduction, the
// castle's introduction page with the play button) and the loading overlay. The rooms, the keys
// and the final question come with the rooms' own parts.
//
// Draw order inside "Canvas", bottom first: the movement stick, the player's controls, the
// gear, the story introduction, "Canvas Intro2" (the castle's page), the options panel.
#include <string>

#include "navigation/Back.h"
#include "navigation/Castles.h"
#include "navigation/Introduzione.h"
#include "navigation/Play.h"
#include "navigation/Progress.h"
#include "navigation/Settings.h"
#include "platform/Scene.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

void addIfRegistered(GameObject& object, std::string_view className) {
    if (ComponentRegistry::shared().find(className)) object.addComponent(className);
}

void buildOptions(Scene& scene, GameObject& canvas) {
    GameObject& option = uikit::optionsPanel(scene, canvas, "Pausa", "Paused");
    const bool it = progress::showsItalian();
    GameObject& pages = uikit::twinButton(scene, option, "Approfondimenti", "Approfondimenti",
                                          "In depth", uikit::optionsRow(0));
    uikit::bind(pages, canvas, "Approfondimenti_livelli", "approfo");
    GameObject& leave =
        uikit::button(scene, option, "Back", it ? "Torna ai castelli" : "Back to the castles",
                      uikit::optionsRow(1));
    uikit::bind(leave, canvas, "Back", "Backhome");
    uikit::settingsButton(scene, option, canvas, 2);
    GameObject& close =
        uikit::button(scene, option, "Button", it ? "Riprendi" : "Resume", uikit::optionsRow(4));
    uikit::bind(close, canvas, "Settings", "close_panel_option");
}

void buildCastleIntro(Scene& scene, GameObject& canvas, const Castle& castle) {
    GameObject& holder = uikit::element(scene, canvas, "Canvas Intro2", Place::fill());
    GameObject& panel =
        uikit::panel(scene, holder, "Panel", Place::fill(), "", uikit::kBackdropColour);
    uikit::castleIntroPage(scene, panel, castle, kItalian, true);
    uikit::castleIntroPage(scene, panel, castle, kEnglish, true);
    uikit::introPlayButton(scene, panel, canvas);
    // The rooms' start shows the castle's page over this; the panel and its play button are up
    // from the start, so the player can always set off.
}

void buildRooms(Scene& scene, const Castle& castle) {
    GameObject& canvas = uikit::canvas(scene, "Canvas");
    canvas.addComponent<Settings>();
    canvas.addComponent<Back>();
    canvas.addComponent<Play>();
    canvas.addComponent<Introduzione>();
    addIfRegistered(canvas, "ParserLivello2");
    addIfRegistered(canvas, "Approfondimenti_livelli");
    uikit::movementStick(scene, canvas);

    buildRoomsPlayer(scene, canvas, castle.sceneName);
    buildRoomsLevel(scene, canvas, castle.sceneName);

    uikit::storyPanel(scene, canvas);
    uikit::gearButton(scene, canvas);  // over the introduction: the options stay within reach
    buildCastleIntro(scene, canvas, castle);
    buildOptions(scene, canvas);
    uikit::settingsPanel(scene, canvas);
    uikit::panelAnimations(canvas);
    uikit::loadingOverlay(scene);
}

template <std::size_t I>
void buildCastleRooms(Scene& scene) {
    buildRooms(scene, kCastles[I]);
}

}  // namespace

CASTELLI_REGISTER_SCENE(std::string(kCastles[0].sceneName), 4, buildCastleRooms<0>);
CASTELLI_REGISTER_SCENE(std::string(kCastles[1].sceneName), 5, buildCastleRooms<1>);
CASTELLI_REGISTER_SCENE(std::string(kCastles[2].sceneName), 6, buildCastleRooms<2>);
CASTELLI_REGISTER_SCENE(std::string(kCastles[3].sceneName), 7, buildCastleRooms<3>);
CASTELLI_REGISTER_SCENE(std::string(kCastles[4].sceneName), 8, buildCastleRooms<4>);

}  // namespace castelli
