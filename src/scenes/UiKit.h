// The building blocks every screen of the game is made of, so that all screens look alike:
// canvases, panels, labels, pictures, buttons with their click bindings, and the language twins
// "TextIT"/"TextEN" ("ImageIT"/"ImageEN") of which exactly one is shown.
//
// Everything is laid out on the 1920 x 1080 reference canvas (origin bottom-left, y up):
//
//     GameObject& canvas = uikit::canvas(scene, "Canvas");
//     GameObject& panel = uikit::panel(scene, canvas, "Panel", uikit::Place::fill());
//     GameObject& play = uikit::button(scene, panel, "Play", "Gioca", uikit::Place::centre({0, 0},
//     {600, 120})); uikit::bind(play, gioca, "Gioca", "LoadHome"); uikit::twinLabels(scene, play,
//     "Gioca", "Play", uikit::Place::fill(), uikit::buttonStyle());
//
// Phones first: body text is at least 36 reference pixels, button captions 44 or more; panels
// are dark and translucent, text is light, and one warm accent marks what can be pressed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Animator.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ui.h"

namespace castelli {

struct Castle;
class GameObject;
class Scene;

namespace uikit {

// ---- the look ----
inline constexpr Color kPanelColour{14, 18, 28, 215};  ///< dark translucent panel
/// A panel over the 3D view or over other text: opaque, so that no text behind it shows
/// through (at 94% cover the information text of "Home" still read through the options card).
inline constexpr Color kPanelStrongColour{8, 10, 16, 255};
inline constexpr Color kButtonColour{40, 48, 66, 235};        ///< button face
inline constexpr Color kAccentColour{232, 170, 56, 255};      ///< the one accent (warm amber)
inline constexpr Color kTextColour{242, 238, 228, 255};       ///< light text
inline constexpr Color kMutedTextColour{196, 192, 182, 255};  ///< secondary text
inline constexpr Color kBackdropColour{10, 12, 20, 255};      ///< full-screen backdrop
inline constexpr Color kScrimColour{0, 0, 0, 170};            ///< dims the screen under a panel

inline constexpr int kTitleSize = 104;   ///< the game's title
inline constexpr int kHeadingSize = 64;  ///< a screen's heading
inline constexpr int kButtonSize = 52;   ///< button captions (44 at least)
inline constexpr int kBodySize = 40;     ///< body text (36 at least)
inline constexpr int kSmallSize = 36;    ///< the smallest text on any screen

/// Where an element sits in its parent's rectangle, in reference units.
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};  ///< pivot offset from the anchor point
    glm::vec2 size{100.0f};    ///< size beyond the anchor span

    /// Anchored at `anchor` (0..1 of the parent, pivot there too), offset `position`, `size`.
    static Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// Centred in the parent, offset by `position`.
    static Place centre(glm::vec2 position, glm::vec2 size) {
        return at({0.5f, 0.5f}, position, size);
    }
    /// Filling the parent, inset by `inset` on every side.
    static Place fill(float inset = 0.0f);
};

/// How a label looks.
struct LabelStyle {
    int fontSize = kBodySize;
    Color color = kTextColour;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    bool wrap = true;
};

/// Body text, left-aligned from the top (paragraphs in panels).
LabelStyle bodyStyle();
/// A button caption: large, bold, centred.
LabelStyle buttonStyle();
/// A heading: large, bold, in the accent colour.
LabelStyle headingStyle();

// ---- elements ----
/// A top-level canvas (or one nested under `parent`) drawn at `sortOrder`.
GameObject& canvas(Scene& scene, std::string name, int sortOrder = 0, GameObject* parent = nullptr);
/// A plain rectangle with no drawing (a group, a layout box).
GameObject& element(Scene& scene, GameObject& parent, std::string name, const Place& place);
/// Gives `object` a RectTransform (unless it has one) and places it at `place`.
RectTransform& placeOn(GameObject& object, const Place& place);
/// A panel: a picture (by default the rounded "panel") tinted `colour`; it catches the pointer.
GameObject& panel(Scene& scene, GameObject& parent, std::string name, const Place& place,
                  std::string picture = "panel", Color colour = kPanelColour);
/// A text label.
GameObject& label(Scene& scene, GameObject& parent, std::string name, std::string text,
                  const Place& place, const LabelStyle& style = {});
/// A picture by name ("flag_it", "heart", "castle_morra" ...), tinted `colour`.
GameObject& image(Scene& scene, GameObject& parent, std::string name, std::string picture,
                  const Place& place, Color colour = Color::white());
/// The box of a caption on a button or a small panel: `across` in from the rounded ends, and
/// close to the face's top and bottom, where large text needs the room.
Place captionPlace(float across = 12.0f);
/// A button with the "button" picture and a caption in its child "Text" ("" for no caption).
GameObject& button(Scene& scene, GameObject& parent, std::string name, std::string caption,
                   const Place& place, const LabelStyle& style = buttonStyle());
/// A button captioned in both languages: children "TextIT" and "TextEN", the stored language's
/// one shown.
GameObject& twinButton(Scene& scene, GameObject& parent, std::string name, std::string italianText,
                       std::string englishText, const Place& place,
                       const LabelStyle& style = buttonStyle());
/// A round picture button ("gear", "back", "help", a flag): `picture` on the button itself.
GameObject& iconButton(Scene& scene, GameObject& parent, std::string name, std::string picture,
                       const Place& place, Color colour = Color::white());

/// Gives `button` the look of a screen's main action: the accent face, dark captions (its
/// "Text", "TextIT" and "TextEN" labels).
void makePrimary(GameObject& button);

/// Adds to `button`'s clicks: operation `operation` of component `className` on `target`.
Button& bind(GameObject& button, GameObject& target, std::string className, std::string operation,
             OpArg arg = {});

// ---- language twins ----
/// Which twin starts shown.
enum class TwinShow {
    StoredLanguage,  ///< "...IT" when the stored language is "IT", else "...EN"
    Neither,         ///< both hidden (a component shows the right one later)
};

/// The two children made by twinLabels / twinImages.
struct Twins {
    GameObject* italian = nullptr;
    GameObject* english = nullptr;
};

/// Labels "TextIT" and "TextEN" under `parent`, both at `place`.
Twins twinLabels(Scene& scene, GameObject& parent, std::string italianText, std::string englishText,
                 const Place& place, const LabelStyle& style = {},
                 TwinShow show = TwinShow::StoredLanguage);
/// Pictures "ImageIT" and "ImageEN" under `parent`, both at `place`.
Twins twinImages(Scene& scene, GameObject& parent, std::string italianPicture,
                 std::string englishPicture, const Place& place,
                 TwinShow show = TwinShow::StoredLanguage);
/// Shows `parent`'s child `base` + "IT" when the stored language is "IT", else `base` + "EN",
/// and hides the other one.
void showTwin(GameObject& parent, std::string_view base = "Text");

// ---- pieces every scene shares ----
/// The movement stick "MobileJoystick" under `canvas`, bottom left, with its knob "Knob".
GameObject& movementStick(Scene& scene, GameObject& canvas);
/// Where the movement stick of `canvas` sits (its default place when it has none).
Place movementStickPlace(const GameObject& canvas);
/// Where the rotation stick goes: the movement stick's place mirrored into the bottom-right corner.
Place rotationStickPlace(const GameObject& canvas);
/// The animator of "Canvas" with the panel states: "Option" / "Close_option" slide the options
/// panel "Option" in and out; "Conferma" / "No" show and hide the confirmation panel "Conferma";
/// "Salvato" shows the popup "Salvato" for 1.5 seconds. Panels that a scene lacks are skipped.
Animator& panelAnimations(GameObject& canvas);
/// The options panel "Option" under `canvas` (hidden; the animator shows it): a full-screen
/// dimming layer that holds the card "Card" and the heading "Title", which names what the
/// panel holds (help, settings, the pause of a level). Its buttons are direct children of
/// "Option", in rows: see optionsRow.
GameObject& optionsPanel(Scene& scene, GameObject& canvas, std::string italianTitle,
                         std::string englishTitle);
/// Where row `row` (0 at the top, up to 4) of the options card puts a button of "Option".
Place optionsRow(int row);
/// The smallest height of a button: 48 screen pixels at 1280 x 720 (about 9 mm on a phone).
inline constexpr float kMinButtonHeight = 72.0f;
/// The smallest height of a line of the settings panel, a little above kMinButtonHeight.
inline constexpr float kMinRowHeight = 80.0f;
/// How the settings panel lays out `rowCount` rows: per column and page, and their height.
struct SettingsLayout {
    int perColumn = 1;
    int perPage = 2;
    int pages = 1;
    float rowHeight = kMinRowHeight;
};
SettingsLayout settingsLayout(int rowCount);
/// The button "Impostazioni" of the options panel `option`, in row `row`, bound to
/// `Impostazioni.Apri` on `canvas`.
GameObject& settingsButton(Scene& scene, GameObject& option, GameObject& canvas, int row);
/// The settings panel "Impostazioni" under `canvas` (hidden), with its `Impostazioni`
/// component on `canvas`: see SettingsPanel.cpp.
GameObject& settingsPanel(Scene& scene, GameObject& canvas);
/// The button "Rivedi" under `parent` (a victory or game-over panel) that opens the review.
GameObject& reviewButton(Scene& scene, GameObject& parent, GameObject& canvas, const Place& place);
/// The review panel "Rivedi" under `canvas` (hidden), with its `Rivedi` on `canvas`: see
/// ReviewPanel.cpp.
GameObject& reviewPanel(Scene& scene, GameObject& canvas);
/// The marks "Segno" of the answer buttons of `questionPanel` and its why line "Perche".
void answerMarks(Scene& scene, GameObject& questionPanel);
/// The gear "Gear" in the top-right corner of `canvas`, bound to `Settings.Option` on `canvas`.
GameObject& gearButton(Scene& scene, GameObject& canvas);
/// The story introduction "Introduzione" under `canvas` (hidden; `Introduzione` shows it): a
/// dimming layer with the card "Image" and its label "Text", and the close button "Button"
/// bound to `Introduzione.Chiusura`.
GameObject& storyPanel(Scene& scene, GameObject& canvas);
/// A castle's introduction page (intro panel + `code`, hidden) under `panel`: picture, name and
/// a line about the level (`rooms`: level 2, else the dungeon), in the language of `code`.
GameObject& castleIntroPage(Scene& scene, GameObject& panel, const Castle& castle,
                            std::string_view code, bool rooms);
/// The play button "Button" under the introduction pages `panel`, bound to `Play.play` on
/// `target`.
GameObject& introPlayButton(Scene& scene, GameObject& panel, GameObject& target);
/// The notice "Avviso" of a heads-up display at the top of `canvas`, drawn over the panels of
/// the screen, held back while one of the panels at `covers` (paths) is shown.
GameObject& notice(Scene& scene, GameObject& canvas, std::vector<std::string> covers = {});
/// The loading overlay "Loading": its own canvas over everything, a `PermanentLoading`, the
/// generic pictures "Panel"/"ImageIT" and "ImageEN", each castle's picture "Panel"/(prefix +
/// code), and "ImageIT"/"ImageEN"/"Image (1)" for the end of the dungeon. All start hidden.
GameObject& loadingOverlay(Scene& scene);

// ---- small helpers on built objects ----
/// The label on `object`, or on its child "Text"; nullptr if neither has one.
Text* labelOf(GameObject& object);
/// Sets the label on `object` (or its child "Text"); false if there is none.
bool setLabel(GameObject& object, std::string text);

}  // namespace uikit
}  // namespace castelli
