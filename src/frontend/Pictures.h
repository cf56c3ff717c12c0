// The pictures of the UI, painted in code at start and gathered into one atlas.
//
// Scenes name a picture ("flag_it", "heart", "stick_knob" ...) and the UI renderer draws
// it; a name nobody registered draws as a plain rectangle in the image's colour, with one
// log line. Pictures are white where they are meant to take the colour of their image
// (icons), and in their own colours where they have them (flags, hearts).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "frontend/Font.h"
#include "frontend/Image.h"

namespace castelli {

/// A surface to paint on with anti-aliased shapes given as signed distances.
class PictureCanvas {
  public:
    PictureCanvas(int width, int height);
    ~PictureCanvas();

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints `colour` (straight alpha) where `distance` (in pixels, negative inside) says.
    void fill(const std::function<float(glm::vec2)>& distance, glm::vec4 colour);
    /// Like fill, with the colour a function of the position.
    void fillShaded(const std::function<float(glm::vec2)>& distance,
                    const std::function<glm::vec4(glm::vec2)>& colour);
    /// Paints a character of the bold face, centred on `centre`, `pixelHeight` tall.
    void drawCharacter(char32_t codepoint, glm::vec2 centre, float pixelHeight, glm::vec4 colour);

    /// The painting, premultiplied by alpha.
    ImageRGBA image() const;

    /// Sets the font used by drawCharacter (the bold face's file contents).
    void setFontData(const std::string* fontData) { fontData_ = fontData; }

  private:
    int width_, height_;
    std::vector<glm::vec4> pixels_;  // premultiplied
    const std::string* fontData_ = nullptr;
};

/// Signed distances in pixels for the painters (negative inside).
namespace shape {
float circle(glm::vec2 p, glm::vec2 centre, float radius);
float box(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius = 0.0f);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float polygon(glm::vec2 p, const std::vector<glm::vec2>& points);
/// A heart with its tip at the bottom, `size` pixels wide, centred on `centre`.
float heart(glm::vec2 p, glm::vec2 centre, float size);
}  // namespace shape

using PicturePainter = std::function<void(PictureCanvas&)>;

/// A picture's place in the atlas.
struct PictureEntry {
    float u0, v0, u1, v1;
    int width, height;  ///< painted size in pixels
    int slice = 0;      ///< corner size in pixels for nine-slice stretching (0: plain)
};

class PictureAtlas {
  public:
    PictureAtlas();

    /// Registers a picture (replacing one of the same name) before `build`. A picture with
    /// `slice` > 0 keeps its corners of that many pixels unstretched (rounded buttons).
    void add(std::string name, int width, int height, PicturePainter painter, int slice = 0);
    /// Paints every registered picture into the atlas. The bold font draws the few
    /// pictures with a character in them; without it they are drawn without it.
    void build(const FontFiles& fonts = {});

    /// Paints one registered picture on its own (tests, tools); empty if unknown.
    ImageRGBA paint(std::string_view name) const;
    /// The names of the registered pictures, sorted.
    std::vector<std::string> names() const;

    /// The entry of `name`, or nullptr when no picture has that name.
    const PictureEntry* find(std::string_view name) const;
    /// The entry of `name`, or the plain white one (logged once per unknown name).
    const PictureEntry& findOrPlain(std::string_view name) const;

    const ImageRGBA& image() const { return atlas_; }

  private:
    /// Takes the atlas and the entries from a cache payload; false, touching nothing, when it
    /// does not hold exactly the registered pictures.
    bool applyCached(std::string_view payload);

    struct Spec {
        int width, height;
        PicturePainter painter;
        int slice;
    };
    std::map<std::string, Spec, std::less<>> specs_;
    std::map<std::string, PictureEntry, std::less<>> entries_;
    mutable std::map<std::string, bool, std::less<>> warned_;
    ImageRGBA atlas_;
    std::string boldFont_;
};

/// The plain white picture's name: an image with no picture draws with it.
inline constexpr std::string_view kPlainPicture = "white";

}  // namespace castelli
