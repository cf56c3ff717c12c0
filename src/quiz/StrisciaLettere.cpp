/*
 * Keeps a row of letter boxes in step with the letters line that ParserXML holds. The update polls
 * that line every frame, builds the boxes once their number is known, and compares the count of
 * won letters with the last count it saw. One more letter than before starts the praise and a
 * flight, while a bigger jump or a drop redraws the boxes at once. The box of a flying letter
 * stays empty until the flight ends.
 */
#include "quiz/StrisciaLettere.h"

#include <algorithm>

#include "navigation/LevelState.h"
#include "platform/Engine.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"

namespace castelli {
namespace {

constexpr Color kEmptyBox{40, 48, 66, 235};
constexpr Color kWonBox{232, 170, 56, 255};
constexpr Color kBoxInk{10, 12, 20, 255};

// A null object gives a null label, so the result of a lookup can be passed straight in.
Text* labelIn(GameObject* object) {
    GameObject* text = object ? object->child("Text") : nullptr;
    return text ? text->getComponent<Text>() : nullptr;
}

/// A point of the reference canvas as seen from its centre (where "Canvas" children anchor).
glm::vec2 fromCentre(const GameObject& object) {
    return uiRect(object).center() - kReferenceCanvasSize * 0.5f;
}

}  // namespace

void StrisciaLettere::build(int boxes) {
    GameObject& strip = gameObject();
    for (int i = 0; i < boxes; ++i) {
        GameObject& box = strip.scene().createObject("Casella" + std::to_string(i), &strip);
        // Centres the row on the strip: five boxes stand at -160, -80, 0, 80 and 160.
        const float x = (static_cast<float>(i) - static_cast<float>(boxes - 1) * 0.5f) * kStep;
        box.addComponent<RectTransform>().place({0.5f, 0.5f}, {x, 0.0f}, glm::vec2(kBox));
        Image& face = box.addComponent<Image>();
        face.picture = "button";
        face.color = kEmptyBox;
        face.raycastTarget = false;
        GameObject& text = box.scene().createObject("Text", &box);
        text.addComponent<RectTransform>().stretch();
        Text& label = text.addComponent<Text>();
        label.fontSize = 48;
        label.bold = true;
        label.color = kBoxInk;
    }
    // A filled shown_ also marks the boxes as built, so the update does not build them twice.
    shown_.assign(static_cast<std::size_t>(boxes), '-');
}

void StrisciaLettere::showBox(int index, char letter) {
    // Letters past the last box are ignored.
    if (index < 0 || index >= static_cast<int>(shown_.size())) return;
    shown_[static_cast<std::size_t>(index)] = letter;
    GameObject* box = gameObject().child("Casella" + std::to_string(index));
    if (Image* face = box ? box->getComponent<Image>() : nullptr)
        face->color = letter == '-' ? kEmptyBox : kWonBox;
    if (Text* label = labelIn(box)) label->text = letter == '-' ? "" : std::string(1, letter);
}

void StrisciaLettere::update(float dt) {
    const std::string line = ParserXML::GetAppoggio();
    if (shown_.empty()) {
        // The boxes: one per letter of the solution, known from the enigma controller (or from
        // the letters line once it is made).
        const LevelEnigma* enigma = levelEnigma();
        const std::size_t letters =
            enigma && !enigma->solution().empty() ? enigma->solution().size() : line.size();
        // With no length known yet, the next frame tries again. wonSeen_ is still -1 then, so the
        // first look happens once the boxes exist.
        if (letters == 0) return;
        // Twenty boxes span 19 * 80 + 70 = 1590 units; a longer solution gets no further boxes.
        build(static_cast<int>(std::min<std::size_t>(letters, 20)));
    }
    const int won =
        static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) { return c != '-'; }));
    if (wonSeen_ < 0 || won < wonSeen_ || won > wonSeen_ + 1) {
        // The first look, a new level or a resumed one: the boxes as they stand, no flight.
        for (int i = 0; i < static_cast<int>(shown_.size()); ++i)
            showBox(i, i < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(i)] : '-');
    } else if (won == wonSeen_ + 1 && won <= static_cast<int>(line.size())) {
        // Letters fill the line from the left, so the newest is the last one won: going from
        // "AB--" to "ABC-" flies 'C' to box 2.
        flying_ = won - 1;
        flyingLetter_ = line[static_cast<std::size_t>(flying_)];
        flightTime_ = 0.0f;
        praiseLeft_ = kPraiseSeconds;
        if (Text* label = labelIn(engine().find("Canvas/Volo")))
            label->text = std::string(1, flyingLetter_);
        setActive(engine().find("Canvas/Giusto"), true);
        setActive(engine().find("Canvas/Volo"), true);
    }
    // Stored every frame, so one win starts one flight.
    wonSeen_ = won;

    if (praiseLeft_ > 0.0f) {
        praiseLeft_ -= dt;
        if (praiseLeft_ <= 0.0f) setActive(engine().find("Canvas/Giusto"), false);
    }
    fly(dt);
}

void StrisciaLettere::fly(float dt) {
    if (flying_ < 0) return;
    GameObject* letter = engine().find("Canvas/Volo");
    GameObject* praise = engine().find("Canvas/Giusto");
    GameObject* box = gameObject().child("Casella" + std::to_string(flying_));
    flightTime_ += dt;
    const float t = std::clamp(flightTime_ / kFlightSeconds, 0.0f, 1.0f);
    if (letter && box) {
        const glm::vec2 from = praise ? fromCentre(*praise) : glm::vec2(0.0f);
        const glm::vec2 to = fromCentre(*box);
        // Smoothstep, slow at both ends: a quarter of the time covers about 0.16 of the way, half
        // the time covers half.
        const float eased = t * t * (3.0f - 2.0f * t);
        if (auto* rect = letter->getComponent<RectTransform>())
            rect->anchoredPosition = from + (to - from) * eased;
    }
    if (t < 1.0f) return;
    // The box is filled in the same update that hides the flying letter, so the letter does not
    // vanish in between.
    showBox(flying_, flyingLetter_);
    setActive(letter, false);
    flying_ = -1;
}

CASTELLI_REGISTER_COMPONENT(StrisciaLettere);
// Reports what the boxes show, so a letter still in flight reads '-'.
CASTELLI_REGISTER_FIELD(StrisciaLettere, "StrisciaLettere.mostrate", "Lettere Vinte",
                        [](const StrisciaLettere& c) { return nlohmann::json(c.mostrate()); });

}  // namespace castelli
