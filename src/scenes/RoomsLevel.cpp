// The rooms' own part of a castle's rooms scene: the rooms themselves (from the castle's rooms
// file), the player's place at their start, the key and its hiding component, and the panels of
// level 2 under "Canvas":
//
//   Enigma                 the final question: "Text", "Risposta 1" ... "Risposta 4"
//   VittoriaIT, VittoriaEN the victory, with the total time in "Tempo Totale"
//   Perso                  a wrong final answer: the rooms start again
//   Panel                  a wrong key: the message "TextIT"/"TextEN", then one of the page
//                          sets "Panel0IT" ... "Panel2EN" (pages "Testo0" ... and a heading
//                          "Intestazione"), paged with "Back", "Forward", closed by "Button (2)"
//   PanelApprofondimenti   the castle's in-depth pages (pages key + code, pages only), opened
//                          from the options panel, with "Back", "Forward" and "OK"
//
// Each of these opens over everything else (its own canvas sorted on top) and fills the screen
// with a dark backdrop; the sets sit in the middle, their buttons in a row below, clear of the
// sticks in the bottom corners. "Audio" holds the sounds of the right and the wrong answer.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "pages/PageTexts.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "rooms/KeyHiding.h"
#include "rooms/Luccichio.h"
#include "rooms/RoomsLayout.h"
#include "scenes/QuestionPanel.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

/// Panels of level 2 draw over the heads-up display and the options panel.
constexpr int kOverlaySortOrder = 5;

constexpr Color kVictoryColour{8, 30, 16, 235};
constexpr Color kLostColour{40, 6, 8, 235};

void addIfMissing(GameObject& object, std::string_view className) {
    if (!object.getComponent(className) && ComponentRegistry::shared().find(className))
        object.addComponent(className);
}

/// Makes `panel` draw over the rest of the display.
void onTop(GameObject& panel) {
    Canvas& canvas = panel.addComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortOrder = kOverlaySortOrder;
}

GameObject& overlay(Scene& scene, GameObject& canvas, std::string name, Color colour) {
    GameObject& panel = uikit::panel(scene, canvas, std::move(name), Place::fill(), "", colour);
    panel.getComponent<Image>()->coversWindow = true;  // beside the canvas on wide screens too
    onTop(panel);
    panel.setActive(false);
    return panel;
}

// ---- the keys and the rooms ----

void placePlayer(Scene& scene, const RoomsStart& start) {
    for (GameObject* root : scene.rootObjects()) {
        if (root->name() != "FPSController") continue;
        root->transform().setLocalPosition(start.position);
        root->transform().setLocalEulerAngles({0.0f, start.yaw, 0.0f});
    }
}

void buildKeys(Scene& scene, const Castle& castle) {
    // Sant'Angelo's key has a name of its own; the pick-up trigger knows both copy names.
    const bool santangelo = castle.roomsKeyComponent == "Santangelo";
    GameObject& key = buildKeyTemplate(scene, santangelo ? "Chiave_Santangelo" : "Chiave");
    GameObject& holder = scene.createObject("Chiavi");
    Component* hiding = holder.addComponent(castle.roomsKeyComponent);
    if (auto* keys = dynamic_cast<KeyHiding*>(hiding)) keys->chiave = key.ref();
}

// ---- the panels ----

/// What the final question taught: the right answer, the wrong one pressed, the why.
void verdictLine(Scene& scene, GameObject& panel) {
    uikit::LabelStyle style;
    style.fontSize = uikit::kBodySize;
    uikit::label(scene, panel, "Spiegazione", "", Place::centre({0, -250}, {1500, 240}), style);
}

void buildVictory(Scene& scene, GameObject& canvas) {
    for (const std::string_view code : {kItalian, kEnglish}) {
        const bool it = code == kItalian;
        GameObject& panel = overlay(scene, canvas, "Vittoria" + std::string(code), kVictoryColour);
        uikit::LabelStyle heading = uikit::headingStyle();
        heading.fontSize = 96;
        uikit::label(scene, panel, "Titolo", it ? "VITTORIA!" : "VICTORY!",
                     Place::centre({0, 260}, {1400, 160}), heading);
        uikit::LabelStyle time = uikit::buttonStyle();
        time.fontSize = 56;
        time.color = uikit::kTextColour;
        uikit::label(scene, panel, "Tempo Totale", "", Place::centre({0, 20}, {1500, 280}), time);
        uikit::LabelStyle record = uikit::headingStyle();
        record.fontSize = 56;
        uikit::label(scene, panel, "Record", it ? "Nuovo record!" : "New record!",
                     Place::centre({0, 420}, {1000, 90}), record)
            .setActive(false);
        verdictLine(scene, panel);
        uikit::reviewButton(scene, panel, canvas, Place::centre({0, -440}, {640, 110}));
    }
}

void buildLost(Scene& scene, GameObject& canvas) {
    GameObject& perso = overlay(scene, canvas, "Perso", kLostColour);
    uikit::LabelStyle heading = uikit::headingStyle();
    heading.fontSize = 80;
    uikit::twinLabels(scene, perso,
                      "Risposta sbagliata!\nLa chiave giusta cambia posto: si ricomincia...",
                      "Wrong answer!\nThe right key moves somewhere else: starting again...",
                      Place::centre({0, 200}, {1700, 380}), heading);
    verdictLine(scene, perso);
    uikit::reviewButton(scene, perso, canvas, Place::centre({0, -440}, {640, 110}));
}

/// Where a page set sits, and the row of its buttons below it.
Place setPlace() {
    return Place::centre({0, 60}, {1200, 760});
}
Place rowPlace(float x, float width) {
    return Place::centre({x, -420}, {width, 110});
}

/// A page: its text, with its title above it; hidden unless it is the first.
void buildPage(Scene& scene, GameObject& set, int n, const Page& page) {
    uikit::LabelStyle body = uikit::bodyStyle();
    GameObject& text = uikit::label(scene, set, "Testo" + std::to_string(n), page.text,
                                    Place::at({0.5f, 1}, {0, -230}, {1100, 500}), body);
    if (!page.title.empty()) {
        uikit::LabelStyle title = uikit::headingStyle();
        title.fontSize = 48;
        title.alignment = TextAlign::MiddleLeft;
        uikit::label(scene, text, "Titolo", page.title, Place::at({0.5f, 1}, {0, 90}, {1100, 80}),
                     title);
    }
    text.setActive(n == 0);
}

GameObject& buildSet(Scene& scene, GameObject& parent, std::string name,
                     const std::vector<Page>& pages) {
    GameObject& set = uikit::panel(scene, parent, std::move(name), setPlace(), "panel",
                                   uikit::kPanelStrongColour);
    for (std::size_t n = 0; n < pages.size(); ++n)
        buildPage(scene, set, static_cast<int>(n), pages[n]);
    set.setActive(false);
    return set;
}

/// Pages to show when a castle's page file cannot be read: one, saying so plainly.
std::vector<Page> missingPages(std::string_view code) {
    return {Page{"",
                 code == kItalian ? "Le pagine di questo castello non sono disponibili."
                                  : "This castle's pages are not available.",
                 0}};
}

GameObject& rowButton(Scene& scene, GameObject& parent, GameObject& canvas, std::string name,
                      std::string caption, const Place& place, std::string className,
                      std::string operation) {
    GameObject& button = uikit::button(scene, parent, std::move(name), std::move(caption), place);
    uikit::bind(button, canvas, std::move(className), std::move(operation));
    button.setActive(false);
    return button;
}

void buildKeyPages(Scene& scene, GameObject& canvas, const Castle& castle) {
    GameObject& panel = overlay(scene, canvas, "Panel", uikit::kScrimColour);
    uikit::LabelStyle message = uikit::headingStyle();
    message.fontSize = 64;
    uikit::twinLabels(scene, panel,
                      "Non è la chiave giusta...\nma ecco qualcosa da sapere sul castello.",
                      "This is not the right key...\nbut here is something to know about the "
                      "castle.",
                      Place::centre({0, 0}, {1500, 320}), message, uikit::TwinShow::Neither);

    for (const std::string_view code : {kItalian, kEnglish}) {
        const bool it = code == kItalian;
        const std::optional<CastlePages> pages = loadCastlePages(castle.pagesKey, code);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::vector<Page> texts =
                pages && !pages->keySets[k].empty() ? pages->keySets[k] : missingPages(code);
            GameObject& set =
                buildSet(scene, panel, "Panel" + std::to_string(k) + std::string(code), texts);
            // The one child of a key set that is not a page.
            uikit::LabelStyle heading = uikit::headingStyle();
            heading.fontSize = 56;
            uikit::label(scene, set, "Intestazione", it ? "Lo sapevi?" : "Did you know?",
                         Place::at({0.5f, 1}, {0, -30}, {1100, 80}), heading);
        }
    }

    const bool it = progress::showsItalian();
    rowButton(scene, panel, canvas, "Back", "<", rowPlace(-330, 240), "BackForward", "Backward");
    rowButton(scene, panel, canvas, "Button (2)", it ? "Chiudi" : "Close", rowPlace(0, 300),
              "BackForward", "Close");
    rowButton(scene, panel, canvas, "Forward", ">", rowPlace(330, 240), "BackForward", "Forward");
}

void buildInDepth(Scene& scene, GameObject& canvas, const Castle& castle) {
    GameObject& panel = overlay(scene, canvas, "PanelApprofondimenti", uikit::kScrimColour);
    uikit::LabelStyle heading = uikit::headingStyle();
    heading.fontSize = 56;
    uikit::label(scene, panel, "Intestazione", std::string(castle.displayName),
                 Place::at({0.5f, 1}, {0, -20}, {1200, 80}), heading);
    for (const std::string_view code : {kItalian, kEnglish}) {
        const std::optional<CastlePages> pages = loadCastlePages(castle.pagesKey, code);
        const std::vector<Page> texts =
            pages && !pages->approfondimenti.empty() ? pages->approfondimenti : missingPages(code);
        buildSet(scene, panel, std::string(castle.pagesKey) + std::string(code), texts);
    }
    rowButton(scene, panel, canvas, "Back", "<", rowPlace(-330, 240), "ForwardBisaccia", "Back");
    rowButton(scene, panel, canvas, "OK", "OK", rowPlace(0, 300), "ForwardBisaccia", "Close");
    rowButton(scene, panel, canvas, "Forward", ">", rowPlace(330, 240), "ForwardBisaccia",
              "Forward");
}

void buildKeyCount(Scene& scene, GameObject& canvas) {
    // The top-left corner, opposite the gear.
    GameObject& count =
        uikit::panel(scene, canvas, "Chiavi", Place::at({0, 1}, {30, -30}, {560, 90}));
    uikit::LabelStyle style = uikit::buttonStyle();
    style.fontSize = 44;
    style.color = uikit::kAccentColour;
    uikit::label(scene, count, "Text", "", Place::fill(8), style);
    count.addComponent<ContaChiavi>();
}

void buildAudio(Scene& scene) {
    GameObject& audio = scene.createObject("Audio");
    for (const char* clip : {"victory", "wrong"}) audio.addComponent<AudioSource>().clip = {clip};
}

}  // namespace

void buildRoomsLevel(Scene& scene, GameObject& canvas, std::string_view castleScene) {
    const Castle* castle = castleBySceneName(castleScene);
    if (!castle) {
        std::string message(castleScene);
        message += " is no castle: no rooms are built";
        logWarning("ROOMS", message);
        return;
    }
    const RoomsLayout layout = loadRoomsLayout(castleScene);
    buildRoomsGeometry(scene, layout);
    placePlayer(scene, roomsPlayerStart(layout));
    buildKeys(scene, *castle);

    addIfMissing(canvas, "ParserLivello2");
    addIfMissing(canvas, "Approfondimenti_livelli");
    addIfMissing(canvas, "ForwardBisaccia");
    addIfMissing(canvas, "BackForward");

    GameObject& enigma = buildQuestionPanel(scene, canvas, "Enigma", nullptr);
    onTop(enigma);
    enigma.setActive(false);
    buildVictory(scene, canvas);
    buildLost(scene, canvas);
    buildKeyPages(scene, canvas, *castle);
    buildInDepth(scene, canvas, *castle);
    uikit::reviewPanel(scene, canvas);
    buildKeyCount(scene, canvas);
    uikit::notice(scene, canvas);
    buildAudio(scene);
}

}  // namespace castelli
