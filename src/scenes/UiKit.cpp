/*
 * Builds the screens' objects in layers. A Place is worked out first, `element` creates the object
 * and hands it to `placeOn`, and the small builders add an image, text or button on top; the scene
 * pieces further down are composed of these. Builders return references, so callers hang children
 * and click bindings on the result. Later steps find objects by child name, so names are part of
 * the contract, and an object must exist before `panelAnimations`, `makePrimary` or
 * `rotationStickPlace` looks for it. Captions and twins follow the language stored at build time.
 */
#include "scenes/UiKit.h"

#include <utility>

#include "navigation/Avviso.h"
#include "navigation/Castles.h"
#include "navigation/GameSettings.h"
#include "navigation/LanguageTwins.h"
#include "navigation/MobileJoystick.h"
#include "navigation/PermanentLoading.h"
#include "navigation/Progress.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"

namespace castelli::uikit {

// An existing RectTransform is reused and all five fields are overwritten, so placing an object
// again leaves nothing of its earlier place.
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

namespace {

// The label ignores the pointer, so a press on a caption reaches the button or panel beneath it.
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

// With StoredLanguage exactly one twin is shown, with Neither both are hidden. Both pointers are
// used unchecked, so the Twins must be complete.
void showTwins(const Twins& twins, TwinShow show) {
    const bool it = show == TwinShow::StoredLanguage && progress::showsItalian();
    const bool en = show == TwinShow::StoredLanguage && !progress::showsItalian();
    twins.italian->setActive(it);
    twins.english->setActive(en);
}

}  // namespace

// The pivot equals the anchor, so an element in a corner is measured from that same corner of its
// own. The gear, at {1, 1} with offset {-30, -30}, has its top-right corner 30 units in from both
// edges.
Place Place::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Place place;
    place.anchorMin = anchor;
    place.anchorMax = anchor;
    place.pivot = anchor;
    place.position = position;
    place.size = size;
    return place;
}

// The anchors span the whole parent and `size` is what goes beyond that span, hence the negative
// value: an inset of 12 gives -24, 12 off each side.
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

// Only a nested canvas overrides its sorting and is stretched over its parent; a top-level one is
// given no place here.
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

// Unlike `image`, it catches the pointer, so presses on a panel do not reach what lies behind it.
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

// Leaves the pointer to what is beneath, so a picture can lie on a control without taking its
// touches, as the stick's knob does.
GameObject& image(Scene& scene, GameObject& parent, std::string name, std::string picture,
                  const Place& place, Color colour) {
    GameObject& object = element(scene, parent, std::move(name), place);
    Image& image = object.addComponent<Image>();
    image.picture = std::move(picture);
    image.color = colour;
    image.raycastTarget = false;
    return object;
}

// `fill` insets all four sides alike, then the height is replaced: an `across` of 12 gives a size
// of {-24, -8}, which is 12 off each end but only 4 off the top and bottom.
Place captionPlace(float across) {
    Place place = Place::fill(across);
    place.size.y = -8.0f;
    return place;
}

GameObject& button(Scene& scene, GameObject& parent, std::string name, std::string caption,
                   const Place& place, const LabelStyle& style) {
    GameObject& object = element(scene, parent, std::move(name), place);
    Image& face = object.addComponent<Image>();
    face.picture = "button";
    face.color = kButtonColour;
    face.raycastTarget = true;
    object.addComponent<Button>();
    // Without a caption there is no "Text" child at all. `twinButton` relies on this to add its
    // own pair, and the toggles of the settings panel to add a label with a box of their own.
    if (!caption.empty()) label(scene, object, "Text", std::move(caption), captionPlace(), style);
    return object;
}

GameObject& twinButton(Scene& scene, GameObject& parent, std::string name, std::string italianText,
                       std::string englishText, const Place& place, const LabelStyle& style) {
    GameObject& object = button(scene, parent, std::move(name), "", place, style);
    twinLabels(scene, object, std::move(italianText), std::move(englishText), captionPlace(),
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

// An object without a Button gets one, so any object can be made clickable. The reference returned
// is to that Button, whether found or new.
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

// Reads the stored language at the time of the call, so it can be used again after the language
// changes. The default base looks for "TextIT" and "TextEN"; a child that is missing is skipped
// and the other is still set.
void showTwin(GameObject& parent, std::string_view base) {
    const bool it = progress::showsItalian();
    if (GameObject* child = parent.child(std::string(base) + std::string(kItalian)))
        child->setActive(it);
    if (GameObject* child = parent.child(std::string(base) + std::string(kEnglish)))
        child->setActive(!it);
}

namespace {

/// The movement stick's corner: bottom left, bottom right for a left-handed player.
Place defaultStickPlace() {
    // The two corners are exact mirror images, the same pair that `rotationStickPlace` produces
    // from one another, so the two sticks trade sides for a left-handed player.
    return settings::leftHanded() ? Place::at({1, 0}, {-90, 90}, {320, 320})
                                  : Place::at({0, 0}, {90, 90}, {320, 320});
}

}  // namespace

// The handedness setting is read once, here; a later change does not move a stick already built.
// The name "MobileJoystick" is what `movementStickPlace` searches for.
GameObject& movementStick(Scene& scene, GameObject& canvas) {
    GameObject& stick = element(scene, canvas, "MobileJoystick", defaultStickPlace());
    Image& base = stick.addComponent<Image>();
    base.picture = "stick_base";
    base.color = Color::white().withAlpha(170);
    base.raycastTarget = true;
    image(scene, stick, "Knob", "stick_knob", Place::centre({0, 0}, {140, 140}),
          Color::white().withAlpha(220));
    stick.addComponent<MobileJoystick>();
    return stick;
}

// Call it after the panels "Option", "Conferma" and "Salvato" have been added to `canvas`, because
// their tracks are chosen now. States and transitions are appended to an Animator that is already
// there, so call it once for each canvas.
Animator& panelAnimations(GameObject& canvas) {
    Animator* found = canvas.getComponent<Animator>();
    Animator& anim = found ? *found : canvas.addComponent<Animator>();
    // One vec4 serves every kind of track: Active uses x as 1 or 0, the position x and y, the
    // scale x, y and z.
    const glm::vec4 shown{1, 0, 0, 0};
    const glm::vec4 hidden{0, 0, 0, 0};
    // One full canvas height down, 1080 units, so the full-screen options panel starts and ends
    // its slide just outside the view.
    const glm::vec4 below{0, -kReferenceCanvasSize.y, 0, 0};
    const glm::vec4 home{0, 0, 0, 0};
    const glm::vec4 small{0.85f, 0.85f, 1, 0};
    const glm::vec4 full{1, 1, 1, 0};

    // States are made whole before they join the animator (its list may move them).
    auto state = [](std::string name, float duration, std::string next) {
        AnimatorState s;
        s.name = std::move(name);
        s.duration = duration;
        s.next = std::move(next);
        return s;
    };
    // Tracks of a panel the scene does not have are left out.
    auto track = [&canvas](AnimatorState& s, const char* target, TrackProperty property,
                           glm::vec4 from, glm::vec4 to) {
        // Only the track is dropped. The state still joins the animator, so the transitions and
        // the `next` links that name it stay valid.
        if (canvas.child(target)) s.tracks.push_back({target, property, from, to});
    };

    // Active is 1 from start to end of this state, so the panel is already visible while it slides
    // up.
    AnimatorState open = state("OptionOpen", 0.25f, "OptionShown");
    track(open, "Option", TrackProperty::Active, shown, shown);
    track(open, "Option", TrackProperty::AnchoredPosition, below, home);
    AnimatorState close = state("OptionClose", 0.2f, "Idle");
    track(close, "Option", TrackProperty::AnchoredPosition, home, below);
    track(close, "Option", TrackProperty::Active, shown, hidden);
    AnimatorState ask = state("ConfermaOpen", 0.2f, "ConfermaShown");
    track(ask, "Conferma", TrackProperty::Active, shown, shown);
    track(ask, "Conferma", TrackProperty::LocalScale, small, full);
    // Goes back to OptionShown, not Idle, because the confirmation lies over the options panel; no
    // track here touches "Option", so it stays open.
    AnimatorState dismiss = state("ConfermaClose", 0.15f, "OptionShown");
    track(dismiss, "Conferma", TrackProperty::Active, shown, hidden);
    // The popup runs through two states by itself: 1.5 seconds in SalvatoShow, then 0.2 in
    // SalvatoHide, which switches it off and ends in OptionShown.
    AnimatorState saved = state("SalvatoShow", 1.5f, "SalvatoHide");
    track(saved, "Salvato", TrackProperty::Active, shown, shown);
    track(saved, "Salvato", TrackProperty::LocalScale, small, full);
    AnimatorState savedEnd = state("SalvatoHide", 0.2f, "OptionShown");
    track(savedEnd, "Salvato", TrackProperty::Active, shown, hidden);

    anim.states.push_back(state("Idle", 0.0f, ""));
    // The states are moved from here, so every track must have been added above; one added to
    // these variables later would be lost.
    for (AnimatorState* s : {&open, &close, &ask, &dismiss, &saved, &savedEnd})
        anim.states.push_back(std::move(*s));
    anim.states.push_back(state("OptionShown", 0.0f, ""));
    anim.states.push_back(state("ConfermaShown", 0.0f, ""));
    anim.defaultState = "Idle";
    // The second name is the trigger, the third the state it starts, which must match a name
    // pushed above. SalvatoHide and the two "Shown" states have no trigger and are reached only
    // through `next`.
    anim.addTransition("", "Option", "OptionOpen");
    anim.addTransition("", "Close_option", "OptionClose");
    anim.addTransition("", "Conferma", "ConfermaOpen");
    anim.addTransition("", "No", "ConfermaClose");
    anim.addTransition("", "Salvato", "SalvatoShow");
    return anim;
}

GameObject& optionsPanel(Scene& scene, GameObject& canvas, std::string italianTitle,
                         std::string englishTitle) {
    GameObject& option = panel(scene, canvas, "Option", Place::fill(), "", kScrimColour);
    // The card is a sibling of the title and of the buttons, not their parent, so their offsets
    // count from the top of the full-screen layer. The card itself spans 110 to 970 below that
    // top.
    panel(scene, option, "Card", Place::centre({0, 0}, {1040, 860}), "panel", kPanelStrongColour);
    GameObject& title =
        element(scene, option, "Title", Place::at({0.5f, 1}, {0, -140}, {900, 110}));
    twinLabels(scene, title, std::move(italianTitle), std::move(englishTitle), Place::fill(),
               headingStyle());
    title.addComponent<LanguageTwins>().everyFrame = true;
    option.setActive(false);
    return option;
}

// Rows are 130 apart and 112 high, which leaves 18 between buttons. Row 4 runs from 800 to 912
// below the top, inside the card's lower edge at 970; a row 5 would end at 1042, past it.
Place optionsRow(int row) {
    return Place::at({0.5f, 1}, {0, -280.0f - 130.0f * static_cast<float>(row)}, {780, 112});
}

GameObject& gearButton(Scene& scene, GameObject& canvas) {
    GameObject& gear =
        iconButton(scene, canvas, "Gear", "gear", Place::at({1, 1}, {-30, -30}, {110, 110}));
    bind(gear, canvas, "Settings", "Option");
    return gear;
}

GameObject& storyPanel(Scene& scene, GameObject& canvas) {
    GameObject& story = panel(scene, canvas, "Introduzione", Place::fill(), "", kScrimColour);
    GameObject& card = panel(scene, story, "Image", Place::centre({0, 60}, {1080, 640}), "panel",
                             kPanelStrongColour);
    LabelStyle text = bodyStyle();
    text.fontSize = 42;
    text.alignment = TextAlign::MiddleLeft;
    // Built without words, under the name "Text", so `setLabel` on the card can fill it in.
    label(scene, card, "Text", "", Place::fill(48), text);
    // One caption instead of twins: its language is fixed when the panel is built.
    GameObject& close =
        button(scene, story, "Button", progress::showsItalian() ? "Inizia" : "Start",
               Place::centre({0, -390}, {460, 116}));
    makePrimary(close);
    bind(close, canvas, "Introduzione", "Chiusura");
    story.setActive(false);
    return story;
}

GameObject& castleIntroPage(Scene& scene, GameObject& parent, const Castle& castle,
                            std::string_view code, bool rooms) {
    // The language comes from `code`, not from the stored setting, so the pages of both languages
    // can be built side by side. Each starts hidden under a name of its own, the castle's intro
    // panel plus the code.
    const bool it = code == kItalian;
    GameObject& page =
        element(scene, parent, std::string(castle.introPanel) + std::string(code), Place::fill());
    label(scene, page, "Title", std::string(castle.displayName),
          Place::at({0.5f, 1}, {0, -60}, {1500, 120}), headingStyle());
    image(scene, page, "Castello", "castle_" + std::string(castle.pagesKey),
          Place::centre({0, 90}, {960, 540}));
    const char* line = rooms ? (it ? "Le stanze del castello: trova la chiave giusta."
                                   : "The castle's rooms: find the right key.")
                             : (it ? "Le segrete del castello: trova le lettere e risolvi "
                                     "l'enigma."
                                   : "The castle's dungeons: find the letters and solve the "
                                     "riddle.");
    LabelStyle style;
    style.fontSize = 44;
    label(scene, page, "Text", line, Place::centre({0, -250}, {1500, 110}), style);
    page.setActive(false);
    return page;
}

GameObject& loadingOverlay(Scene& scene) {
    // Sort order 100 puts it far above the notice, which sorts at 6.
    GameObject& loading = canvas(scene, "Loading", 100);
    loading.addComponent<PermanentLoading>();
    GameObject& backdrop = panel(scene, loading, "Panel", Place::fill(), "", kBackdropColour);

    const LabelStyle caption = headingStyle();
    // Both twins use the same picture and differ only in the caption. The captions are children of
    // the pictures, so showing or hiding a picture takes its text along.
    Twins generic = twinImages(scene, backdrop, "loading", "loading",
                               Place::centre({0, 80}, {360, 360}), TwinShow::Neither);
    generic.italian->getComponent<Image>()->spinning = true;
    generic.english->getComponent<Image>()->spinning = true;
    // Anchor and pivot are at the bottom centre, so the offset of -150 hangs the 110-unit label
    // below the picture, with 40 units between them.
    label(scene, *generic.italian, "Text", "Caricamento...",
          Place::at({0.5f, 0}, {0, -150}, {1200, 110}), caption);
    label(scene, *generic.english, "Text", "Loading...",
          Place::at({0.5f, 0}, {0, -150}, {1200, 110}), caption);
    // Two hidden pictures for each castle, one for each language, named by prefix plus code. The
    // castle's name stays the same in both; only the loading line is translated.
    for (const Castle& castle : kCastles) {
        const std::string picture = "castle_" + std::string(castle.pagesKey);
        for (std::string_view code : {kItalian, kEnglish}) {
            GameObject& shot =
                image(scene, backdrop, std::string(castle.picturePrefix) + std::string(code),
                      picture, Place::centre({0, 120}, {1000, 560}));
            std::string text = std::string(castle.displayName) +
                               (code == kItalian ? "\nCaricamento..." : "\nLoading...");
            label(scene, shot, "Text", std::move(text),
                  Place::at({0.5f, 0}, {0, -200}, {1500, 180}), caption);
            shot.setActive(false);
        }
    }

    // Shown at the end of the dungeon, for the load of the castle's rooms.
    const LabelStyle banner = headingStyle();
    // These hang on the overlay itself, not on its backdrop, so they can be shown without it. The
    // separate parent also keeps them apart from the generic twins, which have the same names.
    Twins done = twinImages(scene, loading, "panel", "panel", Place::centre({0, 260}, {1400, 200}),
                            TwinShow::Neither);
    label(scene, *done.italian, "Text", "Hai trovato tutte le lettere!", Place::fill(16), banner);
    label(scene, *done.english, "Text", "You found every letter!", Place::fill(16), banner);
    // `twinImages` takes no colour, so the banners get their dark tint afterwards.
    done.italian->getComponent<Image>()->color = kPanelColour;
    done.english->getComponent<Image>()->color = kPanelColour;
    GameObject& spinner =
        image(scene, loading, "Image (1)", "loading", Place::centre({0, -180}, {300, 300}));
    spinner.getComponent<Image>()->spinning = true;
    spinner.setActive(false);
    return loading;
}

GameObject& notice(Scene& scene, GameObject& canvas, std::vector<std::string> covers) {
    GameObject& notice =
        panel(scene, canvas, "Avviso", Place::at({0.5f, 1}, {0, -205}, {1100, 100}), "panel",
              kPanelStrongColour);
    // `panel` makes its image catch the pointer; switched off here, so that the notice does not
    // block touches on what it covers.
    notice.getComponent<Image>()->raycastTarget = false;
    // Over the panels that open over the screen (the rooms' sort theirs at 5).
    Canvas& layer = notice.addComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortOrder = 6;
    LabelStyle style = buttonStyle();
    style.fontSize = 44;
    style.color = kAccentColour;
    label(scene, notice, "Text", "", Place::fill(10), style);
    notice.addComponent<Avviso>().coperture = std::move(covers);
    return notice;
}

GameObject& introPlayButton(Scene& scene, GameObject& panel, GameObject& target) {
    // The same word as the story introduction's button that follows it.
    GameObject& play = button(scene, panel, "Button", progress::showsItalian() ? "Inizia" : "Start",
                              Place::at({0.5f, 0}, {0, 60}, {520, 120}));
    makePrimary(play);
    bind(play, target, "Play", "play");
    return play;
}

// Call it once the captions exist, since one added later keeps its light colour on the amber face.
// Both twins are darkened, shown or not, so a change of language needs no recolouring; names the
// button lacks are skipped.
void makePrimary(GameObject& button) {
    if (Image* face = button.getComponent<Image>()) face->color = kAccentColour;
    for (const char* caption : {"Text", "TextIT", "TextEN"}) {
        GameObject* child = button.child(caption);
        if (Text* text = child ? child->getComponent<Text>() : nullptr)
            text->color = kBackdropColour;
    }
}

// The object's own Text wins over the child's, and only the child named "Text" is tried. A button
// made by `twinButton` therefore gives nullptr, and `setLabel` returns false for it and changes
// nothing.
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

// Reads the stick's actual rectangle, so a stick that has been moved or resized is followed.
// Despite its name, `left` is the right-hand corner for a left-handed player.
Place movementStickPlace(const GameObject& canvas) {
    Place left = defaultStickPlace();
    if (const GameObject* movement = canvas.child("MobileJoystick")) {
        if (const auto* rect = movement->getComponent<RectTransform>()) {
            left.anchorMin = rect->anchorMin;
            left.anchorMax = rect->anchorMax;
            left.pivot = rect->pivot;
            left.position = rect->anchoredPosition;
            left.size = rect->sizeDelta;
        }
    }
    return left;
}

// Mirrors across the vertical centre line; heights and size stay. The default stick, with anchor
// and pivot 0 and offset 90, becomes anchor and pivot 1 with offset -90, and a left-handed one
// lands at the bottom left. Build and place the movement stick first, or the default place is
// mirrored instead.
Place rotationStickPlace(const GameObject& canvas) {
    const Place left = movementStickPlace(canvas);
    Place right = left;
    // Mirroring swaps the ends, so each new anchor comes from the opposite old one and min stays
    // below max: a span of 0.1 to 0.3 becomes 0.7 to 0.9.
    right.anchorMin.x = 1.0f - left.anchorMax.x;
    right.anchorMax.x = 1.0f - left.anchorMin.x;
    right.pivot.x = 1.0f - left.pivot.x;
    right.position.x = -left.position.x;
    return right;
}

}  // namespace castelli::uikit
