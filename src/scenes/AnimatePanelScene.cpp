// The main menu "Animate Panel", build index 0: the title, the four menu buttons (play, in-depth
// pages, options, quit), the language flag button and the options panel.
//
// Layout (1920 x 1080): title and subtitle at the top, the menu column in the middle, the five
// castles in a strip along the bottom, the flag button in the top-right corner.
#include <string>

#include "navigation/Castles.h"
#include "navigation/GlobalScript.h"
#include "navigation/LanguageTwins.h"
#include "navigation/Lingua.h"
#include "navigation/MenuButtons.h"
#include "navigation/Progress.h"
#include "navigation/Settings.h"
#include "platform/Scene.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

// Takes two click targets because the handlers live on different objects: the four menu buttons
// call components on the canvas, while the flag button calls the one on `lingua`.
void buildMenuPanel(Scene& scene, GameObject& canvas, GameObject& lingua) {
    // Full-screen group: the language button and the four menu buttons are its direct children.
    GameObject& panel = uikit::element(scene, canvas, "Panel", Place::fill());

    // Positions count up from the bottom edge in steps of 130, so buttons 108 high leave gaps of
    // 22. The lowest one starts at 256, which is 40 above the castle strip's top edge (40 + 176 =
    // 216).
    const glm::vec2 size{640, 108};
    GameObject& play = uikit::twinButton(scene, panel, "Dismiis", "Gioca", "Play",
                                         Place::at({0.5f, 0}, {0, 646}, size));
    uikit::makePrimary(play);
    // Component and method are given as strings, which the compiler doesn't check against the
    // classes: renaming either one means changing it here too.
    uikit::bind(play, canvas, "Gioca", "LoadHome");

    GameObject& pages = uikit::twinButton(scene, panel, "Share", "Approfondimenti", "In depth",
                                          Place::at({0.5f, 0}, {0, 516}, size));
    uikit::bind(pages, canvas, "Approfondimenti", "Approfondimento");

    GameObject& options = uikit::twinButton(scene, panel, "Setting", "Opzioni", "Options",
                                            Place::at({0.5f, 0}, {0, 386}, size));
    uikit::bind(options, canvas, "Settings", "Option");

    GameObject& quit = uikit::twinButton(scene, panel, "Quit", "Esci", "Quit",
                                         Place::at({0.5f, 0}, {0, 256}, size));
    uikit::bind(quit, canvas, "Esci", "Exit");

    // The flag button: the current language's flag large, the other one small beside it.
    GameObject& flag =
        uikit::button(scene, panel, "Button", "", Place::at({1, 1}, {-36, -36}, {300, 132}));
    // Read once, while the scene is being built; both images below take their flag from this one
    // value, so they can't show the same flag.
    const bool italian = progress::showsItalian();
    uikit::image(scene, flag, "Image (1)", italian ? "flag_it" : "flag_uk",
                 Place::at({0, 0.5f}, {22, 0}, {150, 100}));
    // Inside the 300-wide button the large flag spans 22 to 172 and this one 188 to 278, leaving
    // 16 between them.
    uikit::image(scene, flag, "Image", italian ? "flag_uk" : "flag_it",
                 Place::at({1, 0.5f}, {-22, 0}, {90, 60}), Color::white().withAlpha(190));
    uikit::bind(flag, lingua, "Lingua", "changeLingua");
}

void buildCastleStrip(Scene& scene, GameObject& canvas) {
    GameObject& strip =
        uikit::element(scene, canvas, "Castelli", Place::at({0.5f, 0}, {0, 40}, {1800, 176}));
    for (std::size_t i = 0; i < kCastles.size(); ++i) {
        const Castle& castle = kCastles[i];
        // Centres run -720, -360, 0, 360, 720 for the five castles. Each image is 320 wide, so
        // neighbours are 40 apart and the outer edges, at 880 either side, stay within the strip's
        // half width of 900. A sixth castle would overflow it.
        const float x = -720.0f + 360.0f * static_cast<float>(i);
        uikit::image(scene, strip, std::string(castle.displayName),
                     "castle_" + std::string(castle.pagesKey), Place::centre({x, 0}, {320, 176}),
                     Color::white().withAlpha(210));
    }
}

void buildOptions(Scene& scene, GameObject& canvas) {
    GameObject& option = uikit::optionsPanel(scene, canvas, "Come si gioca", "How to play");
    // The help text takes the upper part of the panel, which is why the buttons below start at row
    // 3.
    uikit::twinLabels(
        scene, option,
        "Scegli un castello e fuggi dalle sue segrete: ogni lettera della soluzione "
        "dell'enigma è nascosta in fondo a un vicolo cieco del labirinto. Rispondi bene alle "
        "domande per vincerla, poi ricomponi la parola. Nelle stanze del castello cerca la "
        "chiave giusta.\n\nLa bandiera in alto a destra cambia la lingua.",
        "Choose a castle and escape from its dungeons: each letter of the riddle's answer lies "
        "at a dead end of the maze. Answer the questions right to win it, then put the word "
        "together. In the castle's rooms, look for the right key.\n\nThe flag at the top right "
        "switches the language.",
        Place::at({0.5f, 1}, {0, -260}, {900, 380}), uikit::bodyStyle());
    uikit::settingsButton(scene, option, canvas, 3);
    GameObject& close =
        uikit::twinButton(scene, option, "Button", "Chiudi", "Close", uikit::optionsRow(4));
    uikit::bind(close, canvas, "Settings", "close_panel_option");
    // The language can change while this panel is open, so choosing the twins just once could
    // leave the old language on show.
    option.addComponent<LanguageTwins>().everyFrame = true;  // the flag stays within reach
}

// Objects that clicks are bound to are created before the buttons that refer to them, and the
// backdrop comes before the visible content, with the options and settings panels after the menu
// they cover.
void buildAnimatePanel(Scene& scene) {
    GameObject& lingua = scene.createObject("Lingua");
    lingua.addComponent<Lingua>();
    scene.createObject("GlobalScript").addComponent<GlobalScript>();

    GameObject& canvas = uikit::canvas(scene, "Canvas");
    // These four components are the ones the canvas bindings name by string; a button bound to
    // another component needs it added here as well.
    canvas.addComponent<Settings>();
    canvas.addComponent<Gioca>();
    canvas.addComponent<Approfondimenti>();
    canvas.addComponent<Esci>();

    uikit::panel(scene, canvas, "Background", Place::fill(), "", uikit::kBackdropColour);
    uikit::LabelStyle title = uikit::headingStyle();
    title.fontSize = uikit::kTitleSize;
    // A plain label without language twins: title and subtitle read the same in both languages.
    // The title ends 210 below the top edge and the subtitle starts at 224.
    uikit::label(scene, canvas, "Title", "Cinque Castelli",
                 Place::at({0.5f, 1}, {0, -70}, {1200, 140}), title);
    uikit::LabelStyle subtitle;
    subtitle.fontSize = 44;
    subtitle.color = uikit::kMutedTextColour;
    uikit::label(scene, canvas, "Subtitle", "IRPINIA", Place::at({0.5f, 1}, {0, -224}, {800, 64}),
                 subtitle);

    buildCastleStrip(scene, canvas);
    buildMenuPanel(scene, canvas, lingua);
    buildOptions(scene, canvas);
    uikit::settingsPanel(scene, canvas);
    // Runs last, once the canvas holds all its panels.
    uikit::panelAnimations(canvas);
}

}  // namespace

// Index 0 belongs to this menu; the castle choice registers 1 and the in-depth pages 2.
CASTELLI_REGISTER_SCENE("Animate Panel", 0, buildAnimatePanel);

}  // namespace castelli
