/*
 * Walks kCastles and rewrites the record line on each castle's button from records::summary and
 * the progress flag. Whether that text came out empty then decides how placeName lays out the
 * castle's name. No state is kept between frames, and a castle without its button or label is
 * skipped.
 */
#include "navigation/Primati.h"

#include "navigation/Castles.h"
#include "navigation/Progress.h"
#include "navigation/Records.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace castelli {

namespace {

/// The castle's name fills the caption; with a record line below it, the upper part.
void placeName(GameObject& name, bool withRecord) {
    RectTransform* rect = name.getComponent<RectTransform>();
    Text* text = name.getComponent<Text>();
    if (!rect || !text) return;
    // The bottom edge rises to 32% of the parent's height, leaving the strip below for the record
    // line.
    rect->anchorMin = {0.0f, withRecord ? 0.32f : 0.0f};
    rect->sizeDelta.y = withRecord ? 0.0f : -10.0f;
    text->fontSize = withRecord ? 38 : 46;
}

}  // namespace

void Primati::update(float) {
    GameObject* panel = gameObject().child("Panel");
    if (!panel) return;
    // Any code other than kEnglish counts as Italian here, while progress::italian() accepts
    // kItalian alone.
    const bool it = progress::languageCode() != kEnglish;
    for (const Castle& castle : kCastles) {
        GameObject* button = panel->child(castle.homeButton);
        GameObject* line = button ? button->child("Record") : nullptr;
        Text* label = line ? line->getComponent<Text>() : nullptr;
        if (!label) continue;
        label->text = records::summary(castle.sceneName, progress::finished(castle.sceneName), it);
        if (GameObject* name = button->child("Text")) placeName(*name, !label->text.empty());
    }
}

CASTELLI_REGISTER_COMPONENT(Primati);

}  // namespace castelli
