// What the UI shows in one frame, as plain data on the 1920 x 1080 reference canvas.
//
// The glue to the engine walks the canvases (by sort order) and their RectTransforms and
// appends panels, pictures and texts here in drawing order; the UI renderer draws the list.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "frontend/Font.h"
#include "frontend/RenderScene.h"
#include "platform/Ui.h"  // ButtonLook: the states a button is drawn in

namespace castelli {

/// A rectangle on the reference canvas: top-left corner and size, y down.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

/// A rounded rectangle, optionally shaded from top to bottom, with a border and a shadow.
struct UiPanel {
    UiRect rect;
    Colour top{1.0f};
    Colour bottom{1.0f};
    float radius = 0.0f;  ///< corner radius, reference pixels
    Colour border{0.0f};
    float borderWidth = 0.0f;
    float shadow = 0.0f;  ///< blur of a drop shadow, reference pixels (0: none)
    glm::vec2 shadowOffset{0.0f, 6.0f};
    float shadowAlpha = 0.45f;
};

/// A named picture stretched over a rectangle, multiplied by a colour.
struct UiImage {
    UiRect rect;
    std::string picture;  ///< a name of the picture registry ("" draws a plain rectangle)
    Colour colour{1.0f};
    float rotation = 0.0f;      ///< degrees clockwise about the centre (the loading spinner)
    float border = 0.0f;        ///< reference pixels kept for the corners of a nine-slice picture
    bool coversWindow = false;  ///< drawn over the whole surface, the bars beside the canvas too
};

/// A text in a box.
struct UiText {
    UiRect rect;
    std::string text;  ///< UTF-8; "\n" breaks lines
    TextStyle style;
    Colour colour{1.0f};
    Colour outline{0.0f, 0.0f, 0.0f, 0.0f};  ///< alpha 0: none
    float outlineWidth = 0.0f;               ///< reference pixels
    Colour shadow{0.0f, 0.0f, 0.0f, 0.0f};   ///< alpha 0: none; a soft shadow below
};

using UiCommand = std::variant<UiPanel, UiImage, UiText>;

struct UiDrawList {
    std::vector<UiCommand> commands;

    void add(UiPanel p) { commands.emplace_back(std::move(p)); }
    void add(UiImage i) { commands.emplace_back(std::move(i)); }
    void add(UiText t) { commands.emplace_back(std::move(t)); }
    void clear() { commands.clear(); }
};

/// The colour of a button's image in a look: pressed darker, disabled faded and grey.
Colour buttonTint(Colour base, ButtonLook look);

}  // namespace castelli
