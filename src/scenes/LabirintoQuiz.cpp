// The quiz's part of "Labirinto": the question panel with its four answer buttons, the hearts,
// the right-answers and letters labels, the riddle button and panel, the enigma panel's labels,
// the time label, the game-over and wrong-answer panels, the sounds, and the sticks beside the
// movement stick.
//
// Screen layout on the reference canvas (1920 x 1080): the left column holds the hearts, the
// right answers and the riddle button; the question panel, the riddle panel and the enigma panel
// take the centre; the right column holds the wrong-answer message and the time; the sticks sit
// in the bottom corners. "Game Over" is shared: this part makes it with "Text" and "Text1", the
// enigma part adds the board, "Esito" and the check button.
#include <string>

#include "navigation/MobileJoystick.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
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
using uikit::placeOn;

constexpr float kMargin = 30.0f;
constexpr float kColumnWidth = 300.0f;

/// A light panel for the enigma, whose riddle is written in black.
constexpr Color kParchment{236, 226, 198, 245};
// Dark enough to read at 4.5:1 on the red face of a wrong answer too.
constexpr Color kInk{22, 18, 14, 255};

GameObject& childOrNew(Scene& scene, GameObject& parent, std::string_view name) {
    if (GameObject* existing = parent.child(name)) return *existing;
    return scene.createObject(std::string(name), &parent);
}

Text& labelOn(GameObject& object, const uikit::LabelStyle& style) {
    Text* label = object.getComponent<Text>();
    if (!label) label = &object.addComponent<Text>();
    label->fontSize = style.fontSize;
    label->color = style.color;
    label->alignment = style.alignment;
    label->bold = style.bold;
    label->wrap = style.wrap;
    return *label;
}

void buildHearts(Scene& scene, GameObject& canvas) {
    // Top of the left column: three hearts, each with its lost picture in the same place.
    GameObject& vite = uikit::element(scene, canvas, "Vite",
                                      Place::at({0, 1}, {kMargin, -kMargin}, {kColumnWidth, 90}));
    const char* hearts[3] = {"Button", "Button (1)", "Button (2)"};
    for (int k = 0; k < 3; ++k) {
        const Place spot = Place::at({0, 0.5f}, {k * 105.0f, 0}, {90, 90});
        GameObject& heart = uikit::iconButton(scene, vite, hearts[k], "heart", spot);
        if (Image* picture = heart.getComponent<Image>()) picture->color = Color::white();
        GameObject& lost =
            uikit::image(scene, vite, "Cuoremorto" + std::to_string(k + 1), "heart_lost", spot);
        lost.setActive(false);
    }
}

void buildLeftColumn(Scene& scene, GameObject& canvas) {
    GameObject& found = uikit::panel(scene, canvas, "Risposte Esatte",
                                     Place::at({0, 1}, {kMargin, -140}, {kColumnWidth, 90}));
    uikit::LabelStyle count = uikit::buttonStyle();
    count.color = uikit::kAccentColour;
    uikit::label(scene, found, "Text", "", uikit::captionPlace(4), count);

    GameObject& riddle = uikit::twinButton(scene, canvas, "Domanda", "Enigma", "Riddle",
                                           Place::at({0, 1}, {kMargin, -250}, {kColumnWidth, 100}));
    riddle.addComponent<Domanda>();
    uikit::bind(riddle, riddle, "Domanda", "Clickk");
}

void buildRiddlePanel(Scene& scene, GameObject& canvas) {
    // "Pannello" is the title tab above the riddle panel; both open and close together.
    GameObject& tab = uikit::panel(scene, canvas, "Pannello", Place::centre({0, 355}, {600, 100}),
                                   "panel", uikit::kPanelStrongColour);
    uikit::twinLabels(scene, tab, "L'ENIGMA", "THE RIDDLE", Place::fill(8), uikit::headingStyle());

    GameObject& riddle =
        uikit::panel(scene, canvas, "DomandaFinale", Place::centre({0, -10}, {1080, 600}), "panel",
                     uikit::kPanelStrongColour);
    riddle.addComponent<DomandaFinale>();
    uikit::LabelStyle text;
    text.fontSize = 44;
    uikit::label(scene, riddle, "Domandona", "", Place::centre({0, 90}, {1000, 380}), text);
    uikit::LabelStyle letters = uikit::headingStyle();
    letters.fontSize = 64;
    uikit::label(scene, riddle, "Lettere", "", Place::centre({0, -210}, {1000, 140}), letters);
    // Its own way out, besides the riddle button that opened it.
    GameObject& close = uikit::iconButton(scene, riddle, "Chiudi", "close",
                                          Place::at({1, 1}, {-14, -14}, {80, 80}));
    if (GameObject* button = canvas.child("Domanda"))
        uikit::bind(close, *button, "Domanda", "Clickk");
}

void buildEnigmaPanel(Scene& scene, GameObject& canvas) {
    // x 420 .. 1500, y 110 .. 970: room for thirteen slots and tiles (80 apart) at y 100 and
    // -100, the riddle above them (clear of the help button in the top-right corner), the hint
    // between the riddle and the slots, and the check below the tiles.
    GameObject& panel = childOrNew(scene, canvas, "Game Over");
    placeOn(panel, Place::centre({0, 0}, {1080, 860}));
    if (!panel.getComponent<Image>()) {
        Image& face = panel.addComponent<Image>();
        face.picture = "panel";
        face.color = kParchment;
    }
    // The longest riddle (about 230 letters) takes five lines of 36 px across the panel; the
    // help button sits in the bottom-right corner, out of the riddle's way.
    uikit::LabelStyle riddle;
    riddle.fontSize = uikit::kSmallSize;
    riddle.color = Color::black();
    GameObject& text = childOrNew(scene, panel, "Text");
    placeOn(text, Place::centre({0, 305}, {1000, 226}));
    labelOn(text, riddle);

    // One line between the riddle and the slots (y 136, their top), in large text too: in bold
    // at 44 "Ogni 10 secondi appare una lettera in più" wrapped into the slot row. The accent's
    // orange is faint on the parchment: a dark amber reads as well as the riddle.
    uikit::LabelStyle hint = uikit::headingStyle();
    hint.fontSize = uikit::kSmallSize;
    hint.bold = false;
    hint.color = Color{140, 72, 0, 255};
    GameObject& hintLabel = childOrNew(scene, panel, "Text1");
    placeOn(hintLabel, Place::centre({0, 163}, {1040, 54}));
    labelOn(hintLabel, hint).setEnabled(false);  // shown by the help button for 2 seconds
}

void buildRightColumn(Scene& scene, GameObject& canvas, GameObject& losePanel) {
    // Wider than the column, up to 30 short of the question panel, for its message in large text.
    placeOn(losePanel, Place::at({1, 0.5f}, {-kMargin, 90}, {kColumnWidth + 60, 400}));
    uikit::LabelStyle message = uikit::bodyStyle();
    message.alignment = TextAlign::MiddleCenter;
    message.color = Color{255, 120, 110, 255};
    message.bold = true;
    uikit::twinLabels(scene, losePanel,
                      "Risposta sbagliata! Hai perso un cuore e la lettera si è spostata altrove.",
                      "Wrong answer! You lost a heart and the letter has moved elsewhere.",
                      Place::fill(12), message, uikit::TwinShow::Neither);
    losePanel.setActive(false);

    GameObject& score = uikit::panel(scene, canvas, "Score",
                                     Place::at({1, 1}, {-kMargin, -150}, {kColumnWidth, 90}));
    uikit::label(scene, score, "Text", "", uikit::captionPlace(4), uikit::buttonStyle());
}

/// A stick made like the movement stick, for the other corners of the screen.
GameObject& buildStick(Scene& scene, GameObject& canvas, std::string name, const Place& place) {
    GameObject& stick = uikit::image(scene, canvas, std::move(name), "stick_base", place);
    stick.getComponent<Image>()->raycastTarget = true;
    uikit::image(scene, stick, "Knob", "stick_knob", Place::centre({0, 0}, {130, 130}));
    return stick;
}

void buildSticks(Scene& scene, GameObject& canvas) {
    // The rotation stick mirrors the movement stick in the bottom-right corner.
    const Place right = uikit::rotationStickPlace(canvas);
    buildStick(scene, canvas, "MobileJoystick_rotation", right);

    // Two spare sticks of the touch layout, parked: this layout steers with the two above.
    for (const char* name : {"MobileJoystick (1)", "MobileJoystick (2)"}) {
        GameObject& spare = buildStick(scene, canvas, name, uikit::movementStickPlace(canvas));
        MobileJoystick& stick = spare.addComponent<MobileJoystick>();
        stick.horizontalAxisName = std::string(name) + " Horizontal";
        stick.verticalAxisName = std::string(name) + " Vertical";
        stick.followRawAxes = false;
        spare.setActive(false);
    }
}

void buildAudio(Scene& scene) {
    GameObject& audio = scene.createObject("Audio");
    for (const char* clip : {"right", "wrong", "check", "gameover"}) {
        AudioSource& source = audio.addComponent<AudioSource>();
        source.clip = AudioClip{clip};
    }
}

}  // namespace

GameObject& buildQuestionPanel(Scene& scene, GameObject& canvas, std::string name,
                               GameObject* losePanel) {
    // Centred between the columns and clear of the sticks: x 420 .. 1500, y 110 .. 970.
    GameObject& panel =
        uikit::panel(scene, canvas, std::move(name), Place::centre({0, 0}, {1080, 860}), "panel",
                     uikit::kPanelStrongColour);
    uikit::LabelStyle question;
    question.fontSize = 44;
    question.bold = true;
    uikit::label(scene, panel, "Text", "", Place::centre({0, 270}, {1000, 260}), question);

    uikit::LabelStyle answer = uikit::buttonStyle();
    answer.fontSize = 44;
    answer.color = kInk;  // the face turns white, green or red under it
    const float rows[4] = {55, -75, -205, -335};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& button = uikit::button(scene, panel, std::string(quiz::kAnswerButtons[i]), " ",
                                           Place::centre({0, rows[i]}, {1000, 110}), answer);
        uikit::setLabel(button, "");
        if (Image* face = button.getComponent<Image>()) face->color = Color::white();
        ClickRisposta& click = button.addComponent<ClickRisposta>();
        if (losePanel) click.panel_lose = losePanel->ref();
        uikit::bind(button, button, "ClickRisposta", "risposta");
    }
    uikit::answerMarks(scene, panel);
    return panel;
}

void buildLabirintoGameOver(Scene& scene, GameObject& canvas) {
    // Over everything: the game is over and restarts from the first scene.
    GameObject& perso =
        uikit::panel(scene, canvas, "Perso", Place::fill(), "", Color{40, 6, 8, 235});
    perso.getComponent<Image>()->coversWindow = true;  // also beside the canvas on wide screens
    uikit::LabelStyle heading = uikit::headingStyle();
    heading.fontSize = 88;
    uikit::twinLabels(scene, perso, "Hai perso tutti i cuori!\nSi ricomincia dall'inizio...",
                      "You lost all your hearts!\nStarting again from the beginning...",
                      Place::centre({0, 60}, {1600, 400}), heading);
    uikit::reviewButton(scene, perso, canvas, Place::centre({0, -300}, {640, 110}));
    perso.setActive(false);
    uikit::reviewPanel(scene, canvas);
}

void buildLabirintoQuiz(Scene& scene, GameObject& canvas) {
    canvas.addComponent<appoggio>();
    // Made first so the answer buttons can hold it; laid out with the right column.
    GameObject& losePanel = uikit::panel(scene, canvas, "Risposta Sbagliata", Place::fill(),
                                         "panel", uikit::kPanelStrongColour);

    buildSticks(scene, canvas);
    buildHearts(scene, canvas);
    buildLeftColumn(scene, canvas);
    buildRightColumn(scene, canvas, losePanel);
    buildRiddlePanel(scene, canvas);
    buildEnigmaPanel(scene, canvas);
    buildQuestionPanel(scene, canvas, "Panel", &losePanel);
    buildAudio(scene);
}

}  // namespace castelli
