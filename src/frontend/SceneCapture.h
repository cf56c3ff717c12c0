// The engine's object tree as the renderer's plain data: what the main camera sees
// (MeshRenderer, Light and TextMesh on active objects) as a RenderScene, and the UI elements
// shown on the canvases (Image, Text, Button) as a UiDrawList.
//
// Both are filled anew each frame from the tree as it stands after the engine's frame; they
// keep no state of their own, so a screenshot of a script's last frame is the frame a window
// would have shown.
#pragma once

#include <string>
#include <vector>

#include "frontend/RenderScene.h"
#include "frontend/UiDrawList.h"

namespace castelli {

class Engine;
class FontAtlas;

/// How much brighter the renderer draws a light than the engine's `Light.intensity` says: a
/// candle of intensity 1 lights the wall beside it as a real one would in a dark dungeon.
inline constexpr float kLightScale = 3.0f;
/// Flicker of a candle's light (a light beside a "flame" mesh) whose brightness no game
/// component drives.
inline constexpr float kCandleFlicker = 0.18f;
/// Corner size of the nine-slice pictures ("panel", "button"), in reference pixels.
inline constexpr float kSliceBorder = 30.0f;

/// Fills `out` (emptied first) with the meshes, lights and texts of the active objects and the
/// main camera's view; `font` gives the line height that turns a TextMesh's characterSize into
/// the em size. With no camera the view is from the origin, looking along +z.
void captureScene(const Engine& engine, const FontAtlas& font, RenderScene& out);

/// Fills `out` (emptied first) with the shown UI elements in drawing order: each element's
/// image (tinted by its button's look), then its label.
void captureUi(Engine& engine, UiDrawList& out);

/// A label whose laid-out lines do not fit its box.
struct TextOverflow {
    std::string text;   ///< the label's text
    UiRect rect;        ///< its box on the reference canvas
    glm::vec2 size{0};  ///< the size its lines take, reference pixels
};

/// The labels of `list` whose lines are taller than their box, or wider than it (a line that
/// cannot be broken), or that cut a word between letters: text that spills over what lies
/// around it or is hard to read.
std::vector<TextOverflow> overflowingTexts(const UiDrawList& list, const FontAtlas& font);

}  // namespace castelli
