// UI and world text: DejaVu Sans baked into one distance-field atlas at start, and the
// layout of a text in a box (wrapping, alignment).
//
// A distance field keeps glyph edges sharp at every size, so one atlas serves the small
// labels of the UI, the big titles and the letters standing on the pads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Image.h"

namespace castelli {

enum class FontFace : std::uint8_t { Regular, Bold };

/// Decodes UTF-8; each malformed byte becomes U+FFFD, so no input can fail.
std::u32string decodeUtf8(std::string_view text);

/// A baked glyph. Lengths are in em (the font size is 1); y grows downwards from the baseline.
struct Glyph {
    float advance = 0.0f;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< the quad around the pen position
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< its place in the atlas, 0 to 1
    bool visible = false;                  ///< false for blanks
};

/// Where the fonts come from.
struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FontAtlas {
  public:
    /// Glyph size in the atlas, in pixels per em.
    static constexpr int kBakeSize = 48;
    /// Distance-field reach around each glyph, in atlas pixels.
    static constexpr int kSpread = 6;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Bakes both faces; false (and a log line) when a font file is missing or damaged.
    /// `extra` adds code points to the default set (Latin-1 and the usual punctuation).
    bool load(const FontFiles& files = {}, const std::u32string& extra = {});
    bool loaded() const { return loaded_; }

    /// The glyph of `codepoint`, or of "?" when the atlas lacks it.
    const Glyph& glyph(FontFace face, char32_t codepoint) const;
    /// Whether the atlas holds `codepoint`.
    bool hasGlyph(FontFace face, char32_t codepoint) const;
    /// Extra advance between two characters, in em.
    float kerning(FontFace face, char32_t left, char32_t right) const;
    /// Distance from the baseline up to the top of the tallest glyphs, in em.
    float ascent(FontFace face) const;
    /// Distance from the baseline down to the lowest glyphs, in em (positive).
    float descent(FontFace face) const;
    /// Distance between two baselines, in em.
    float lineHeight(FontFace face) const;

    /// The distance field: 0.5 on the glyph edges, rising inside.
    const ImageGray& atlas() const { return atlas_; }
    /// How much the field changes per em, so a shader can turn widths into field values.
    static constexpr float fieldPerEm() {
        return float(kBakeSize) * (128.0f / float(kSpread)) / 255.0f;
    }

    /// The code points baked by default.
    static std::u32string defaultCharacters();

  private:
    struct Face;
    std::unique_ptr<Face> faces_[2];
    ImageGray atlas_;
    bool loaded_ = false;
};

enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.0f;  ///< em size in the units of the box (reference pixels on the UI)
    FontFace face = FontFace::Regular;
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wrap = true;          ///< break lines to fit the box width
    float lineSpacing = 1.0f;  ///< multiplies the font's line height
    /// When above 0 and below `size`: a text that does not fit its box at `size` is drawn at
    /// the largest size down to this one that fits (large text that still fits its box).
    float minSize = 0.0f;
};

/// A glyph placed in the box's space (y down).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    float width = 0.0f;    ///< of the widest line
    float height = 0.0f;   ///< of all lines
    float size = 0.0f;     ///< the em size drawn (below the style's when shrunk to fit)
    bool wordCut = false;  ///< a word wider than the box was cut between letters
};

/// Lays `text` out in the box (x, y, width, height): explicit line breaks, wrapping at
/// blanks (a word wider than the box is broken between letters), alignment. Text that does
/// not fit the box's height overflows it, as it does on any label, unless the style lets it
/// shrink (`minSize`).
TextLayout layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style, float x,
                      float y, float width, float height);

/// The width of one line of text at `size`, without wrapping.
float measureLine(const FontAtlas& font, std::u32string_view text, FontFace face, float size);

}  // namespace castelli
