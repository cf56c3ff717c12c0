// The castle choice "Home": five castle buttons, the information panel (shown on the first
// visit of a run), the options panel with the language and erase buttons, the confirmation of
// the erase, the back button, the loading overlay, and "Risposta_object" with the enigma
// controller, which goes on into the dungeon.
//
// Layout (1920 x 1080): heading on top between the back button (top left) and the gear (top
// right); the castle card on the left half, the information card on the right half.
#include <string>

#include "maze/Risposta.h"
#include "navigation/Back.h"
#include "navigation/Castles.h"
#include "navigation/GlobalScript.h"
#include "navigation/Home.h"
#include "navigation/Labirinto.h"
#include "navigation/LanguageTwins.h"
#include "navigation/Lingua.h"
#include "navigation/Primati.h"
#include "navigation/Progress.h"
#include "navigation/Settings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "save/Salvataggio.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

constexpr const char* kInfoItalian =
    "Benvenuto nei Cinque Castelli!\n\n"
    "Scegli un castello. Nelle sue segrete ti aspetta un labirinto: in fondo ai vicoli ciechi "
    "ci sono le lettere della soluzione di un enigma, e ognuna si vince rispondendo a una "
    "domanda sul castello. Hai tre cuori: ogni risposta sbagliata ne costa uno.\n\n"
    "Con tutte le lettere ricomponi la parola e sali nelle stanze, dove ti aspetta la chiave "
    "giusta. Un castello finito non si può più scegliere, finché non cancelli i progressi "
    "dalle opzioni.";
constexpr const char* kInfoEnglish =
    "Welcome to the Five Castles!\n\n"
    "Choose a castle. A maze waits for you in its dungeons: the letters of a riddle's answer lie "
    "at its dead ends, and you win each one by answering a question about the castle. You have "
    "three hearts: every wrong answer costs one.\n\n"
    "With all the letters, put the word together and climb to the rooms, where the right key "
    "is waiting. A finished castle cannot be chosen again until you erase your progress in the "
    "options.";

void buildCastleCard(Scene& scene, GameObject& canvas) {
    GameObject& card =
        uikit::panel(scene, canvas, "Panel", Place::at({0, 0.5f}, {80, -50}, {860, 820}));
    for (std::size_t i = 0; i < kCastles.size(); ++i) {
        const Castle& castle = kCastles[i];
        const float y = 312.0f - 156.0f * static_cast<float>(i);
        GameObject& button = uikit::button(scene, card, std::string(castle.homeButton), "",
                                           Place::centre({0, y}, {780, 144}));
        uikit::image(scene, button, "Icon", "castle_" + std::string(castle.pagesKey),
                     Place::at({0, 0.5f}, {14, 0}, {170, 104}));
        Place caption;
        caption.anchorMin = {0, 0};
        caption.anchorMax = {1, 1};
        caption.position = {95, 0};
        caption.size = {-210, -10};
        uikit::LabelStyle style = uikit::buttonStyle();
        style.fontSize = 46;  // the longest names take two lines, which fit the button
        style.alignment = TextAlign::MiddleLeft;
        uikit::label(scene, button, "Text", std::string(castle.displayName), caption, style);
        // The records line under the name (Primati fills it and makes room for it).
        Place low = caption;
        low.anchorMax = {1, 0.32f};
        low.size.y = 0;
        uikit::LabelStyle line = uikit::bodyStyle();
        line.fontSize = uikit::kSmallSize;
        line.color = uikit::kAccentColour;
        line.alignment = TextAlign::MiddleLeft;
        line.wrap = false;
        uikit::label(scene, button, "Record", "", low, line);
        // The castle choice that resumes a saved level (the level router does not).
        uikit::bind(button, canvas, "Salvataggio", "LoadNumero", std::string(castle.sceneName));
    }
}

GameObject& buildInfo(Scene& scene, GameObject& canvas) {
    GameObject& info =
        uikit::panel(scene, canvas, "Info", Place::at({1, 0.5f}, {-80, -50}, {860, 820}));
    uikit::twinLabels(scene, info, kInfoItalian, kInfoEnglish, Place::fill(30), uikit::bodyStyle(),
                      uikit::TwinShow::Neither);
    return info;
}

void buildOptions(Scene& scene, GameObject& canvas, GameObject& lingua) {
    GameObject& option =
        uikit::optionsPanel(scene, canvas, "Lingua e progressi", "Language and progress");

    // The language button: the current language's flag on the left, the other on the right.
    GameObject& language = uikit::button(scene, option, "Button (2)", "", uikit::optionsRow(0));
    const bool italian = progress::showsItalian();
    uikit::image(scene, language, "Image (1)", italian ? "flag_it" : "flag_uk",
                 Place::at({0, 0.5f}, {20, 0}, {120, 80}));
    uikit::image(scene, language, "Image", italian ? "flag_uk" : "flag_it",
                 Place::at({1, 0.5f}, {-20, 0}, {84, 56}), Color::white().withAlpha(190));
    Place caption;
    caption.anchorMin = {0, 0};
    caption.anchorMax = {1, 1};
    caption.size = {-264, -16};
    caption.position = {18, 0};
    // Between the flags the caption has 516 of the button's 780: a size smaller than the other
    // buttons' keeps "Language: English" on one line, in large text too.
    uikit::LabelStyle style = uikit::buttonStyle();
    style.fontSize = 44;
    uikit::twinLabels(scene, language, "Lingua: italiano", "Language: English", caption, style);
    uikit::bind(language, lingua, "Lingua", "changeLingua");

    GameObject& erase = uikit::twinButton(scene, option, "Button (1)", "Cancella i progressi",
                                          "Erase progress", uikit::optionsRow(1));
    uikit::bind(erase, canvas, "Salvataggio", "Delete");
    uikit::settingsButton(scene, option, canvas, 2);

    GameObject& close =
        uikit::twinButton(scene, option, "Button", "Chiudi", "Close", uikit::optionsRow(4));
    uikit::bind(close, canvas, "Settings", "close_panel_option");
}

void buildConfirmation(Scene& scene, GameObject& canvas) {
    // Over the options panel: a dimming layer with the card and the question on it.
    GameObject& ask =
        uikit::panel(scene, canvas, "Conferma", Place::fill(), "", uikit::kScrimColour);
    uikit::panel(scene, ask, "Card", Place::centre({0, 0}, {1000, 540}), "panel",
                 uikit::kPanelStrongColour);
    uikit::LabelStyle question = uikit::buttonStyle();
    question.bold = false;
    uikit::twinLabels(scene, ask,
                      "Vuoi cancellare tutti i progressi? I castelli finiti e le partite salvate "
                      "andranno persi.",
                      "Erase all your progress? Finished castles and saved games will be lost.",
                      Place::at({0.5f, 1}, {0, -320}, {880, 260}), question);
    GameObject& yes = uikit::twinButton(scene, ask, "Si", "Sì, cancella", "Yes, erase",
                                        Place::at({0.5f, 0}, {-225, 320}, {410, 120}));
    uikit::makePrimary(yes);
    uikit::bind(yes, canvas, "Salvataggio", "Si");
    GameObject& no = uikit::twinButton(scene, ask, "No", "No", "No",
                                       Place::at({0.5f, 0}, {225, 320}, {410, 120}));
    uikit::bind(no, canvas, "Salvataggio", "No");
    ask.addComponent<LanguageTwins>();
    ask.setActive(false);
}

void buildHome(Scene& scene) {
    GameObject& lingua = scene.createObject("Lingua");
    lingua.addComponent<Lingua>();
    scene.createObject("GlobalScript").addComponent<GlobalScript>();
    // The enigma controller outlives the scene; one left over from an earlier visit (the back
    // key of the dungeon keeps it) is used again rather than doubled.
    if (!engine().findByName("Risposta_object", true)) {
        scene.createObject("Risposta_object").addComponent<Risposta>();
    } else {
        logDebug("Home", "Risposta_object kept from before");
    }

    GameObject& canvas = uikit::canvas(scene, "Canvas");
    canvas.addComponent<Settings>();
    canvas.addComponent<Back>();
    canvas.addComponent<Labirinto>();
    canvas.addComponent<Salvataggio>();

    uikit::panel(scene, canvas, "Background", Place::fill(), "", uikit::kBackdropColour);
    GameObject& title =
        uikit::element(scene, canvas, "Title", Place::at({0.5f, 1}, {0, -50}, {1100, 110}));
    uikit::twinLabels(scene, title, "Scegli un castello", "Choose a castle", Place::fill(),
                      uikit::headingStyle());
    title.addComponent<LanguageTwins>().everyFrame = true;

    GameObject& back =
        uikit::iconButton(scene, canvas, "Back", "back", Place::at({0, 1}, {30, -30}, {110, 110}));
    uikit::bind(back, canvas, "Back", "Backhome");
    uikit::gearButton(scene, canvas);

    buildCastleCard(scene, canvas);
    GameObject& info = buildInfo(scene, canvas);
    canvas.addComponent<Home>().Info = info.ref();
    canvas.addComponent<Primati>();

    buildOptions(scene, canvas, lingua);
    buildConfirmation(scene, canvas);
    uikit::settingsPanel(scene, canvas);
    uikit::panelAnimations(canvas);
    uikit::loadingOverlay(scene);
}

}  // namespace

CASTELLI_REGISTER_SCENE("Home", 1, buildHome);

}  // namespace castelli
