#include "scenes/UiKit.h"

#include <utility>

#include "navigation/Castles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"

namespace castelli::uikit {
namespace {

RectTransform& placeOn(GameObject& object, const Place& place) {
    RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect) rect = &object.addComponent<RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->anchoredPosition = place.position;
    rect->sizeDelta = place.size;
    return *rect;
}

Text& addLabel(GameObject& object, std::string text, const LabelStyle& style) {
    Text& label = object.addComponent<Text>();
    label.text = std::move(text);
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.alignment = style.alignment;
    label.bold = style.bold;
    label.wrap = style.wrap;
    label.raycastTarget = false;
    return label;
}

void showTwins(const Twins& twins, TwinShow show) {
    const bool it = show == TwinShow::StoredLanguage && italian();
    const bool en = show == TwinShow::StoredLanguage && !italian();
    twins.italian->setActive(it);
    twins.english->setActive(en);
}

}  // namespace

Place Place::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Place place;
    place.anchorMin = anchor;
    place.anchorMax = anchor;
    place.pivot = anchor;
    place.position = position;
    place.size = size;
    return place;
}

Place Place::fill(float inset) {
    Place place;
    place.anchorMin = {0.0f, 0.0f};
    place.anchorMax = {1.0f, 1.0f};
    place.pivot = {0.5f, 0.5f};
    place.position = {0.0f, 0.0f};
    place.size = {-2.0f * inset, -2.0f * inset};
    return place;
}

LabelStyle bodyStyle() {
    LabelStyle style;
    style.alignment = TextAlign::UpperLeft;
    return style;
}

LabelStyle buttonStyle() {
    LabelStyle style;
    style.fontSize = kButtonSize;
    style.bold = true;
    return style;
}

LabelStyle headingStyle() {
    LabelStyle style;
    style.fontSize = kHeadingSize;
    style.color = kAccentColour;
    style.bold = true;
    return style;
}

std::string languageCode() {
    return engine().prefs().getString("Lingua");
}

bool italian() {
    return languageCode() == kItalian;
}

GameObject& canvas(Scene& scene, std::string name, int sortOrder, GameObject* parent) {
    GameObject& object = scene.createObject(std::move(name), parent);
    Canvas& c = object.addComponent<Canvas>();
    c.sortOrder = sortOrder;
    if (parent) {
        c.overrideSorting = true;
        placeOn(object, Place::fill());
    }
    return object;
}

GameObject& element(Scene& scene, GameObject& parent, std::string name, const Place& place) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    placeOn(object, place);
    return object;
}

GameObject& panel(Scene& scene, GameObject& parent, std::string name, const Place& place,
                  std::string picture, Color colour) {
    GameObject& object = element(scene, parent, std::move(name), place);
    Image& image = object.addComponent<Image>();
    image.picture = std::move(picture);
    image.color = colour;
    image.raycastTarget = true;
    return object;
}

GameObject& label(Scene& scene, GameObject& parent, std::string name, std::string text,
                  const Place& place, const LabelStyle& style) {
    GameObject& object = element(scene, parent, std::move(name), place);
    addLabel(object, std::move(text), style);
    return object;
}

GameObject& image(Scene& scene, GameObject& parent, std::string name, std::string picture,
                  const Place& place, Color colour) {
    GameObject& object = element(scene, parent, std::move(name), place);
    Image& image = object.addComponent<Image>();
    image.picture = std::move(picture);
    image.color = colour;
    image.raycastTarget = false;
    return object;
}

GameObject& button(Scene& scene, GameObject& parent, std::string name, std::string caption,
                   const Place& place, const LabelStyle& style) {
    GameObject& object = element(scene, parent, std::move(name), place);
    Image& face = object.addComponent<Image>();
    face.picture = "button";
    face.color = kButtonColour;
    face.raycastTarget = true;
    object.addComponent<Button>();
    if (!caption.empty())
        label(scene, object, "Text", std::move(caption), Place::fill(12.0f), style);
    return object;
}

GameObject& twinButton(Scene& scene, GameObject& parent, std::string name, std::string italianText,
                       std::string englishText, const Place& place, const LabelStyle& style) {
    GameObject& object = button(scene, parent, std::move(name), "", place, style);
    twinLabels(scene, object, std::move(italianText), std::move(englishText), Place::fill(12.0f),
               style);
    return object;
}

GameObject& iconButton(Scene& scene, GameObject& parent, std::string name, std::string picture,
                       const Place& place, Color colour) {
    GameObject& object = element(scene, parent, std::move(name), place);
    Image& face = object.addComponent<Image>();
    face.picture = std::move(picture);
    face.color = colour;
    face.raycastTarget = true;
    object.addComponent<Button>();
    return object;
}

Button& bind(GameObject& button, GameObject& target, std::string className, std::string operation,
             OpArg arg) {
    Button* b = button.getComponent<Button>();
    if (!b) b = &button.addComponent<Button>();
    b->bind(target, std::move(className), std::move(operation), std::move(arg));
    return *b;
}

Twins twinLabels(Scene& scene, GameObject& parent, std::string italianText, std::string englishText,
                 const Place& place, const LabelStyle& style, TwinShow show) {
    Twins twins;
    twins.italian = &label(scene, parent, "TextIT", std::move(italianText), place, style);
    twins.english = &label(scene, parent, "TextEN", std::move(englishText), place, style);
    showTwins(twins, show);
    return twins;
}

Twins twinImages(Scene& scene, GameObject& parent, std::string italianPicture,
                 std::string englishPicture, const Place& place, TwinShow show) {
    Twins twins;
    twins.italian = &image(scene, parent, "ImageIT", std::move(italianPicture), place);
    twins.english = &image(scene, parent, "ImageEN", std::move(englishPicture), place);
    showTwins(twins, show);
    return twins;
}

void showTwin(GameObject& parent, std::string_view base) {
    const bool it = italian();
    if (GameObject* child = parent.child(std::string(base) + std::string(kItalian)))
        child->setActive(it);
    if (GameObject* child = parent.child(std::string(base) + std::string(kEnglish)))
        child->setActive(!it);
}

Text* labelOf(GameObject& object) {
    if (Text* text = object.getComponent<Text>()) return text;
    if (GameObject* child = object.child("Text")) return child->getComponent<Text>();
    return nullptr;
}

bool setLabel(GameObject& object, std::string text) {
    Text* label = labelOf(object);
    if (!label) return false;
    label->text = std::move(text);
    return true;
}

}  // namespace castelli::uikit
