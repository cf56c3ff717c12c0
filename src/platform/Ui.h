// The UI model: canvases, anchored rectangles, labels, images and buttons, and pointer hit tests.
//
// The UI is laid out on a 1920 x 1080 reference canvas (origin bottom-left, y up) that the
// frontend letterboxes into the window. An element's rectangle comes from its RectTransform
// through its parents: anchors pick a span of the parent's rectangle, the pivot and anchored
// position place the element in it, sizeDelta adds to the span (the size, when the anchors
// meet). A top-level canvas covers the whole reference canvas.
//
// Draw order (and so hit order): canvases by sort order (ties in hierarchy order), inside a
// canvas in hierarchy order, later siblings on top. A pointer hits the topmost raycast target
// under it (a shown image, a button, an element that handles the pointer; labels only when
// asked); a press then goes to the nearest button at or above that element, so an opaque panel
// drawn over a button blocks it.
//
// Shown / on: a canvas, label or image is shown while its component is enabled (setEnabled).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.h"
#include "platform/Component.h"

namespace castelli {

class Engine;

/// Size of the reference canvas the UI is laid out on.
inline constexpr glm::vec2 kReferenceCanvasSize{1920.0f, 1080.0f};

/// An axis-aligned rectangle on the reference canvas.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

/// A drawing surface for UI elements below it; switched on and off with setEnabled.
class Canvas : public ComponentOf<Canvas> {
  public:
    int sortOrder = 0;             ///< higher draws on top
    bool overrideSorting = false;  ///< a nested canvas that sorts on its own (else drawn inline)
};

/// The anchored rectangle of a UI element.
class RectTransform : public ComponentOf<RectTransform> {
  public:
    glm::vec2 anchorMin{0.5f};  ///< 0..1 of the parent's rectangle
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};             ///< 0..1 of this rectangle
    glm::vec2 anchoredPosition{0.0f};  ///< pivot offset from the anchor point, reference units
    glm::vec2 sizeDelta{100.0f};       ///< size beyond the anchor span, reference units

    /// Anchors both corners at `anchor` (0..1) with the pivot there too, at `position` and `size`.
    void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// Fills the parent's rectangle, inset by `inset` on every side.
    void stretch(float inset = 0.0f);
    /// The rectangle on the reference canvas.
    Rect worldRect() const;
};

/// The rectangle of any object on the reference canvas (its RectTransform's, else its parent's).
Rect uiRect(const GameObject& object);

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label; shown while enabled.
class Text : public ComponentOf<Text> {
  public:
    std::string text;
    int fontSize = 32;  ///< reference pixels
    Color color = Color::black();
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    bool raycastTarget = false;  ///< whether the label catches the pointer

    /// Class-wide factor on every label's drawn size (1, or more for large text).
    static float scale;
};

/// A picture by name ("flag_it", "heart", "" for a plain rectangle), tinted; shown while enabled.
class Image : public ComponentOf<Image> {
  public:
    std::string picture;
    Color color = Color::white();
    bool raycastTarget = true;  ///< whether the image catches (and blocks) the pointer
    bool spinning = false;      ///< turns while shown: a load is under way
    float rotation = 0.0f;      ///< degrees clockwise about the rectangle's centre
    /// A full-screen tint: drawn over the bars beside the letterboxed canvas too, so it covers
    /// the whole window whatever its shape.
    bool coversWindow = false;
};

/// What a button press calls: operation `operation` of component `component` on `target`.
struct ButtonBinding {
    ObjectRef target;
    std::string component;
    std::string operation;
    OpArg arg;
};

/// How the renderer draws a button now.
enum class ButtonLook { Normal, Pressed, Disabled };

/// A pressable element: runs its bindings when clicked.
class Button : public ComponentOf<Button> {
  public:
    bool interactable = true;
    /// Drawn faded while it cannot be pressed; off for a button that shows a verdict to read
    /// (a judged answer with its mark).
    bool fades = true;
    std::vector<ButtonBinding> onClick;  ///< run in order on each click

    /// Adds a binding to operation `operation` of `component` on `target`.
    Button& bind(GameObject& target, std::string component, std::string operation, OpArg arg = {});
    /// Adds a function called on each click after the bindings (code-made buttons).
    Button& addListener(std::function<void()> listener);
    /// Runs the bindings and listeners now (no checks: see pressButton).
    void click();
    /// Normal, Pressed (a pointer is down on it) or Disabled (not interactable).
    ButtonLook look() const;
    /// Whether a pointer is held down on it.
    bool pressed() const { return pressedCount_ > 0; }

    void remapReferences(const std::function<ObjectRef(ObjectRef)>& map) override;
    void onDisable() override { pressedCount_ = 0; }

  private:
    friend class UiEventSystem;
    std::vector<std::function<void()>> listeners_;
    int pressedCount_ = 0;
};

/// Why `object`'s button cannot be pressed now ("" when it can): missing button, inactive,
/// disabled, not interactable, canvas off.
std::string whyNotPressable(const GameObject& object);
/// Clicks the button on `object` now if it can be pressed; false otherwise.
bool pressButton(GameObject& object);

/// One UI element in draw order.
struct UiElement {
    GameObject* object = nullptr;
    Rect rect;
    int sortOrder = 0;
};

/// Pointer routing over the UI, owned by the engine; runs at step 1.
class UiEventSystem {
  public:
    explicit UiEventSystem(Engine& engine) : engine_(engine) {}

    /// Screen pixels (y up) to reference-canvas units, through the letterbox.
    glm::vec2 screenToCanvas(glm::vec2 screen) const;
    /// Reference-canvas units to screen pixels.
    glm::vec2 canvasToScreen(glm::vec2 canvas) const;

    /// Every shown element of the loaded scenes, bottom first (the renderer draws this).
    void collectDrawList(std::vector<UiElement>& out) const;
    /// The topmost raycast target under a canvas point, or nullptr.
    GameObject* raycast(glm::vec2 canvasPoint) const;
    /// Whether a finger on the middle of `element` would reach it (or one of its children):
    /// false while a panel or a cover is drawn over it. Sticks ask it every frame while a key
    /// is held, so it looks at the screen again only when the tree changes and otherwise ten
    /// times a second.
    bool reachable(const GameObject& element) const;
    /// The button a press at `canvasPoint` reaches: active, enabled, interactable, and not
    /// under another target; nullptr otherwise.
    Button* buttonAt(glm::vec2 canvasPoint) const;

    /// Forgets the pointers held on elements (scene change).
    void reset();

  private:
    friend class Engine;
    struct Capture {
        int pointerId = -1;
        ObjectRef element;  // the target first hit
        ObjectRef button;   // the button it reaches, if any
        ObjectRef handler;  // the element that handles the pointer, if any
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
    };
    bool pointerDown(int pointerId, glm::vec2 screen);  // true if a UI target took it
    void pointerMove(int pointerId, glm::vec2 screen);
    void pointerUp(int pointerId, glm::vec2 screen, bool cancelled);
    Capture* capture(int pointerId);

    /// The canvases with no canvas above them, in hierarchy order, found again only when the
    /// tree changes: the walk over the UI starts from them, not from the whole scene (a
    /// dungeon holds thousands of objects and a few canvases).
    const std::vector<GameObject*>& topCanvases() const;

    Engine& engine_;
    std::vector<Capture> captures_;
    mutable std::vector<UiElement> scratch_;
    // reachable()'s answers since it last looked at the screen, and when that was.
    mutable std::vector<std::pair<const GameObject*, bool>> reachAnswers_;
    mutable std::int64_t reachFrame_ = -1000;
    mutable std::uint64_t reachVersion_ = 0;
    mutable std::vector<GameObject*> topCanvases_;
    mutable std::uint64_t topCanvasesVersion_ = 0;  // the tree version they were found at
};

}  // namespace castelli
