// The review of a level's wrong answers, "Rivedi", opened from the victory and the game-over
// panels, and the marks and the why line of the question panel.
//
//   Rivedi                 its own canvas over every panel: a dimming layer and the card
//     Titolo               heading
//     Domanda, Giusta, Perche   the wrong answer shown: question, right answer, why
//     Indietro, Numero, Avanti  paging ("2 / 3")
//     Leggi                opens the in-depth page (shown when the question names one)
//     Chiudi               closes the review; a held scene change goes on
//     Pagina               the page: "Titolo", "Testo" and "Chiudi"
#include <string>

#include "platform/Scene.h"
#include "quiz/Spiegazioni.h"
#include "scenes/UiKit.h"

namespace castelli::uikit {
namespace {

/// Over the rooms' overlays (sorted at 5) and the heads-up display.
constexpr int kReviewSortOrder = 8;

}  // namespace

GameObject& reviewButton(Scene& scene, GameObject& parent, GameObject& canvas, const Place& place) {
    GameObject& open =
        twinButton(scene, parent, "Rivedi", "Rivedi gli errori", "Review mistakes", place);
    uikit::bind(open, canvas, "Rivedi", "Apri");
    return open;
}

GameObject& reviewPanel(Scene& scene, GameObject& canvas) {
    if (!canvas.getComponent<Rivedi>()) canvas.addComponent<Rivedi>();
    GameObject& review = uikit::canvas(scene, "Rivedi", kReviewSortOrder, &canvas);
    uikit::panel(scene, review, "Sfondo", Place::fill(), "", kScrimColour);
    uikit::panel(scene, review, "Card", Place::centre({0, 0}, {1600, 960}), "panel",
                 kPanelStrongColour);
    GameObject& title = element(scene, review, "Titolo", Place::centre({0, 405}, {1400, 110}));
    twinLabels(scene, title, "Le risposte sbagliate", "Your wrong answers", Place::fill(),
               headingStyle());

    LabelStyle question = bodyStyle();
    question.bold = true;
    question.fontSize = 44;
    label(scene, review, "Domanda", "", Place::centre({0, 240}, {1460, 220}), question);
    LabelStyle right = buttonStyle();
    right.fontSize = 44;
    right.color = kAccentColour;
    right.alignment = TextAlign::MiddleLeft;
    label(scene, review, "Giusta", "", Place::centre({0, 60}, {1460, 120}), right);
    label(scene, review, "Perche", "", Place::centre({0, -120}, {1460, 220}), bodyStyle());

    const float row = -390;
    uikit::bind(button(scene, review, "Indietro", "<", Place::centre({-680, row}, {110, 100})),
                canvas, "Rivedi", "Indietro");
    label(scene, review, "Numero", "", Place::centre({-545, row}, {150, 100}), buttonStyle());
    uikit::bind(button(scene, review, "Avanti", ">", Place::centre({-410, row}, {110, 100})),
                canvas, "Rivedi", "Avanti");
    uikit::bind(twinButton(scene, review, "Leggi", "Leggi la pagina", "Read the page",
                           Place::centre({40, row}, {600, 100})),
                canvas, "Rivedi", "Pagina");
    GameObject& close = twinButton(scene, review, "Chiudi", "Chiudi", "Close",
                                   Place::centre({560, row}, {340, 100}));
    makePrimary(close);
    uikit::bind(close, canvas, "Rivedi", "Chiudi");

    GameObject& page = uikit::panel(scene, review, "Pagina", Place::centre({0, 0}, {1600, 960}),
                                    "panel", kPanelStrongColour);
    LabelStyle heading = headingStyle();
    heading.fontSize = 52;
    label(scene, page, "Titolo", "", Place::centre({0, 390}, {1460, 100}), heading);
    label(scene, page, "Testo", "", Place::centre({0, 20}, {1400, 600}), bodyStyle());
    GameObject& back = twinButton(scene, page, "Chiudi", "Torna agli errori",
                                  "Back to the mistakes", Place::centre({0, -390}, {640, 100}));
    uikit::bind(back, canvas, "Rivedi", "ChiudiPagina");
    page.setActive(false);
    review.setActive(false);
    return review;
}

void answerMarks(Scene& scene, GameObject& questionPanel) {
    LabelStyle mark = buttonStyle();
    mark.fontSize = 64;
    mark.color = kBackdropColour;
    for (const char* name : {"Risposta 1", "Risposta 2", "Risposta 3", "Risposta 4"}) {
        // A level below the button, so it does not fade with the judged button's caption.
        if (GameObject* button = questionPanel.child(name)) {
            // On a light badge of its own: it reads the same on a white, green or red face.
            GameObject& spot =
                image(scene, *button, "Spunta", "panel", Place::at({0, 0.5f}, {14, 0}, {84, 84}));
            label(scene, spot, "Text", "", Place::fill(), mark);
            spot.setActive(false);
        }
    }
    // The why line covers the question while the judged answers stay on screen, on a face
    // that hides it whole.
    GameObject& why =
        uikit::panel(scene, questionPanel, "Perche", Place::centre({0, 270}, {1020, 270}), "panel",
                     kButtonColour.withAlpha(255));
    LabelStyle text;
    text.fontSize = kBodySize;
    label(scene, why, "Text", "", Place::fill(16), text);
    why.setActive(false);
}

}  // namespace castelli::uikit
