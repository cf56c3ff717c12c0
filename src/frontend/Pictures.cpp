/*
 * Paints the interface's pictures from distance shapes and packs them into one texture atlas. A
 * painter hands PictureCanvas a distance function, negative inside the shape and measured in
 * pixels; the canvas samples it at pixel centres and blends the colour by the coverage that gives.
 * PictureAtlas keeps painters, sizes and slices by name. Its build() loads the font first, since
 * paint() lends that buffer to each canvas for letters, then takes a matching result from the
 * cache or paints, packs and stores anew. Lookups read the entries that build() leaves behind.
 */
#include "frontend/Pictures.h"

#include <stb_truetype.h>  // the characters of the help and information pictures

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "frontend/BakeCache.h"
#include "frontend/Painters.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {

// ---- shapes ----

namespace shape {

float circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// q is the offset from the centre of the corner's arc. The length term measures points beyond that
// centre, the min term gives the depth of points inside. With a half size of 10, a corner of 2 and
// p 9 to the right of the centre, q is (1, -8) and the result 1 + 0 - 2 = -1: one pixel inside.
float box(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + cornerRadius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // h is where p falls along the segment, clamped so that points beyond an end measure to that
    // end, which gives round caps. The floor under the divisor turns a segment of no length into a
    // circle instead of dividing zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Fewer than three corners enclose nothing, so every point counts as far outside and nothing
    // is painted. Otherwise the corners may run either way round and the outline may be concave,
    // but neighbouring corners must differ, because each edge's squared length is a divisor below.
    if (v.size() < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge that a horizontal ray from p crosses, so an odd number of
        // crossings means inside. One height test includes its corner and the other excludes it,
        // so a corner exactly level with p is not counted for both of its edges.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float heart(glm::vec2 p, glm::vec2 centre, float size) {
    // The unit heart has its tip at the origin and is about 1.207 wide and 1.104 tall.
    const float s = size / 1.207f;
    // Folds the right half onto the left by symmetry and turns y upwards, as the canvas counts y
    // downwards. The 0.552 is half the unit height, which puts `centre` in the middle of the
    // heart's bounding box rather than at its tip.
    glm::vec2 q{std::abs(p.x - centre.x) / s, (centre.y - p.y) / s + 0.552f};
    float d;
    // Above the line x + y = 1 the nearest outline is the lobe's arc. Below it, the nearest is
    // either the notch at (0, 1) or the straight side along x = y, and a point left of that side
    // is inside. The heart's centre, q = (0, 0.552), lies nearest the side and gives about -0.39
    // before scaling.
    if (q.y + q.x > 1.0f) {
        d = glm::length(q - glm::vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    } else {
        const glm::vec2 a = q - glm::vec2(0.0f, 1.0f);
        const glm::vec2 b = q - 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b))) * (q.x - q.y < 0.0f ? -1.0f : 1.0f);
    }
    // The distance was measured in unit hearts; the canvas needs pixels for its edge smoothing.
    return d * s;
}

}  // namespace shape

// ---- canvas ----

PictureCanvas::PictureCanvas(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, glm::vec4(0.0f)) {}

PictureCanvas::~PictureCanvas() = default;

// Blends one shape over what is already there, so later fills cover earlier ones. Both functions
// are called before this returns and are not kept, so painters may capture their locals by
// reference.
void PictureCanvas::fillShaded(const std::function<float(glm::vec2)>& distance,
                               const std::function<glm::vec4(glm::vec2)>& colour) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // An edge passing through the pixel's centre covers half of it; half a pixel further
            // in covers it fully, half a pixel further out not at all. A distance of 0.25 gives a
            // coverage of 0.25. This holds only for distances in pixels, so shapes worked out in
            // other units must be scaled back first.
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const glm::vec4 c = colour(p);
            const float a = c.w * coverage;
            glm::vec4& dst = pixels_[std::size_t(y) * width_ + x];
            // The given colour has plain alpha, while the stored pixels are premultiplied by
            // theirs. White at alpha 0.5 over opaque black gives 0.5 + 0 in each colour channel
            // and 0.5 + 0.5 = 1 in alpha.
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
        }
    }
}

void PictureCanvas::fill(const std::function<float(glm::vec2)>& distance, glm::vec4 colour) {
    fillShaded(distance, [colour](glm::vec2) { return colour; });
}

void PictureCanvas::drawCharacter(char32_t codepoint, glm::vec2 centre, float pixelHeight,
                                  glm::vec4 colour) {
    // Without font data the character is left out and the rest of the picture stands, so a missing
    // font costs only the letters.
    if (!fontData_ || fontData_->empty()) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(fontData_->data());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) return;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* mask =
        stbtt_GetCodepointBitmap(&info, scale, scale, int(codepoint), &w, &h, &xoff, &yoff);
    // stb_truetype returns null for a glyph without an outline, such as a space.
    if (!mask) return;
    // Centres the glyph's own bitmap and ignores the offsets from the baseline, so a "?" and an
    // "i" both sit in the middle of their ring whatever their height.
    const int left = int(std::lround(centre.x - float(w) * 0.5f));
    const int top = int(std::lround(centre.y - float(h) * 0.5f));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int px = left + x, py = top + y;
            // A glyph larger than the canvas, or close to its border, is cut off here instead of
            // writing outside the pixels.
            if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
            const float a = colour.w * float(mask[y * w + x]) / 255.0f;
            glm::vec4& dst = pixels_[std::size_t(py) * width_ + px];
            dst = glm::vec4(glm::vec3(colour) * a, a) + dst * (1.0f - a);
        }
    }
    stbtt_FreeBitmap(mask, nullptr);
}

// No division by alpha happens here, so the image's colours stay premultiplied and must be blended
// as such when drawn.
ImageRGBA PictureCanvas::image() const {
    ImageRGBA out(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        out.pixels[i * 4 + 0] = toByte(pixels_[i].x);
        out.pixels[i * 4 + 1] = toByte(pixels_[i].y);
        out.pixels[i * 4 + 2] = toByte(pixels_[i].z);
        out.pixels[i * 4 + 3] = toByte(pixels_[i].w);
    }
    return out;
}

// ---- the painters ----

namespace {

using glm::vec2;
using glm::vec4;

vec4 rgb(int r, int g, int b, float a = 1.0f) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

const vec4 kWhite{1.0f};

void paintPlain(PictureCanvas& c) {
    // A constant distance of -1 is inside everywhere, so the whole canvas is covered, its border
    // pixels included.
    c.fill([](vec2) { return -1.0f; }, kWhite);
}

// Three vertical bands: green, white, red.
void paintFlagItaly(PictureCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    const vec4 bands[3] = {rgb(0, 140, 69), rgb(244, 245, 240), rgb(205, 33, 42)};
    for (int i = 0; i < 3; ++i) {
        const float x0 = w * float(i) / 3.0f, x1 = w * float(i + 1) / 3.0f;
        c.fill(
            [=](vec2 p) {
                // The middle band reaches half a pixel under its neighbours. Where an edge falls
                // in the middle of a pixel, two half coverages would add up to an alpha of only
                // 0.75 and leave a see-through seam.
                return shape::box(p, {(x0 + x1) * 0.5f, h * 0.5f},
                                  {(x1 - x0) * 0.5f + (i == 1 ? 0.5f : 0.0f), h * 0.5f});
            },
            bands[i]);
    }
}

// The Union Jack on its 60 x 30 construction grid: the blue field; the white saltire six
// units wide; the red saltire two units wide, counterchanged so that in the hoist half the
// broad white lies above the red and in the fly half below it; the white-bordered red cross.
void paintFlagUnitedKingdom(PictureCanvas& c) {
    // The scale comes from the width alone, so the picture has to be twice as wide as it is high:
    // 320 x 160 gives 5.33 pixels per unit.
    const float k = float(c.width()) / 60.0f;  // pixels per unit
    const auto grid = [k](vec2 p) { return p / k; };
    const vec4 blue = rgb(1, 33, 105), red = rgb(200, 16, 46);

    c.fill([](vec2) { return -1.0f; }, blue);

    const vec2 n1 = glm::normalize(vec2(-1.0f, 2.0f));  // below the diagonal (0,0)-(60,30)
    const vec2 n2 = glm::normalize(vec2(1.0f, 2.0f));   // below the diagonal (0,30)-(60,0)
    // s1 and s2 are signed distances in grid units from the two diagonals, positive below them
    // because y runs down. The point (30, 20) gives s1 = (-30 + 40) / 2.236 = 4.47.
    const auto s1 = [=](vec2 g) { return glm::dot(g, n1); };
    const auto s2 = [=](vec2 g) { return glm::dot(g - vec2(0.0f, 30.0f), n2); };

    c.fill(
        [=](vec2 p) {
            const vec2 g = grid(p);
            return (std::min(std::abs(s1(g)), std::abs(s2(g))) - 3.0f) * k;
        },
        kWhite);

    // A band between offsets lo and hi from a diagonal, kept to one quarter of the flag.
    const auto band = [=](vec2 g, float s, float lo, float hi, bool left, bool top) {
        // Taking the largest of several distances intersects their shapes: the strip between lo
        // and hi, and the quarter's two sides. For the upper hoist, the point (10, 6) has s =
        // 0.89, so across is -0.89, the sides are -20 and -9, and the result is -0.89: inside the
        // red.
        const float across = std::max(lo - s, s - hi);
        const float sideX = left ? g.x - 30.0f : 30.0f - g.x;
        const float sideY = top ? g.y - 15.0f : 15.0f - g.y;
        return std::max(across, std::max(sideX, sideY));
    };
    c.fill(
        [=](vec2 p) {
            const vec2 g = grid(p);
            float d = band(g, s1(g), 0.0f, 2.0f, true, true);            // upper hoist: below
            d = std::min(d, band(g, s1(g), -2.0f, 0.0f, false, false));  // lower fly: above
            d = std::min(d, band(g, s2(g), 0.0f, 2.0f, true, false));    // lower hoist: below
            d = std::min(d, band(g, s2(g), -2.0f, 0.0f, false, true));   // upper fly: above
            return d * k;
        },
        red);

    const auto cross = [=](vec2 p, float half) {
        const vec2 g = grid(p);
        return (std::min(std::abs(g.x - 30.0f), std::abs(g.y - 15.0f)) - half) * k;
    };
    // The crosses come after the saltires and cover them in the middle, and the red goes on last
    // so that two units of white remain on either side of it.
    c.fill([=](vec2 p) { return cross(p, 5.0f); }, kWhite);
    c.fill([=](vec2 p) { return cross(p, 3.0f); }, red);
}

void paintHeart(PictureCanvas& c) {
    const float s = float(c.width());
    const vec2 centre{s * 0.5f, s * 0.52f};
    const float size = s * 0.86f;
    c.fill([=](vec2 p) { return shape::heart(p, centre, size); }, rgb(110, 0, 16));
    // Adding to a distance shrinks the shape evenly. At 128 pixels this heart lies about 4.5
    // pixels inside the dark one, which stays visible as an outline.
    c.fillShaded([=](vec2 p) { return shape::heart(p, centre, size) + s * 0.035f; },
                 [=](vec2 p) {
                     const float t = std::clamp(p.y / s, 0.0f, 1.0f);
                     return glm::mix(rgb(255, 92, 104), rgb(200, 0, 30), t);
                 });
    // A soft highlight on the left lobe.
    c.fill(
        [=](vec2 p) {
            // Dividing y by 0.7 flattens the circle into an ellipse, 0.09 of the size in half
            // width and 0.063 in half height.
            const vec2 q = (p - vec2(s * 0.33f, s * 0.34f)) / vec2(1.0f, 0.7f);
            return glm::length(q) - s * 0.09f;
        },
        vec4(1.0f, 1.0f, 1.0f, 0.55f));
}

void paintHeartLost(PictureCanvas& c) {
    const float s = float(c.width());
    const vec2 centre{s * 0.5f, s * 0.52f};
    const float size = s * 0.86f;
    c.fill([=](vec2 p) { return shape::heart(p, centre, size); }, rgb(150, 150, 158, 0.9f));
    c.fill([=](vec2 p) { return shape::heart(p, centre, size) + s * 0.035f; },
           rgb(52, 52, 60, 0.9f));
    // The crack down the middle.
    const std::vector<vec2> crack{
        {0.50f, 0.22f}, {0.43f, 0.40f}, {0.56f, 0.52f}, {0.45f, 0.66f}, {0.52f, 0.80f}};
    c.fill(
        [=](vec2 p) {
            // The smallest distance joins the pieces into one shape. Filling them together matters
            // for a translucent colour, which would show darker or denser spots where separate
            // fills overlap.
            float d = 1e9f;
            for (std::size_t i = 0; i + 1 < crack.size(); ++i)
                d = std::min(d, shape::segment(p, crack[i] * s, crack[i + 1] * s, s * 0.018f));
            return d;
        },
        rgb(150, 150, 158, 0.9f));
}

void paintStickBase(PictureCanvas& c) {
    const float s = float(c.width());
    const vec2 m{s * 0.5f};
    c.fill([=](vec2 p) { return shape::circle(p, m, s * 0.46f); }, vec4(1.0f, 1.0f, 1.0f, 0.13f));
    // The absolute value of a circle's distance is the distance to its rim, so subtracting a half
    // width leaves a ring. At 256 pixels it has a radius of 117.8 and is about 8 thick.
    c.fill([=](vec2 p) { return std::abs(shape::circle(p, m, s * 0.46f)) - s * 0.016f; },
           vec4(1.0f, 1.0f, 1.0f, 0.75f));
    // Four small arrowheads pointing out.
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * 1.5707963f;
        const vec2 dir{std::cos(a), std::sin(a)};
        // `side` is `dir` turned by a quarter, so one set of offsets serves all four arrowheads.
        // For i = 0 the tip lies 105 pixels right of the middle and the base 15 pixels behind it.
        const vec2 side{-dir.y, dir.x};
        const vec2 tip = m + dir * (s * 0.41f);
        const std::vector<vec2> tri{tip, tip - dir * (s * 0.06f) + side * (s * 0.05f),
                                    tip - dir * (s * 0.06f) - side * (s * 0.05f)};
        c.fill([=](vec2 p) { return shape::polygon(p, tri); }, vec4(1.0f, 1.0f, 1.0f, 0.6f));
    }
}

void paintStickKnob(PictureCanvas& c) {
    const float s = float(c.width());
    const vec2 m{s * 0.5f};
    c.fillShaded(
        [=](vec2 p) { return shape::circle(p, m, s * 0.45f); },
        [=](vec2 p) {
            // The gradient starts up and left of the middle, at (54.4, 51.2) in a 128 pixel
            // picture, so the knob looks round and lit from there.
            const float t =
                std::clamp(glm::length(p - m * vec2(0.85f, 0.8f)) / (s * 0.55f), 0.0f, 1.0f);
            return glm::mix(vec4(1.0f, 1.0f, 1.0f, 0.95f), vec4(0.72f, 0.74f, 0.80f, 0.92f), t);
        });
    c.fill([=](vec2 p) { return std::abs(shape::circle(p, m, s * 0.44f)) - s * 0.015f; },
           vec4(0.45f, 0.47f, 0.52f, 0.7f));
}

void paintGear(PictureCanvas& c) {
    const float s = float(c.width());
    const vec2 m{s * 0.5f};
    c.fill(
        [=](vec2 p) {
            float d = shape::circle(p, m, s * 0.31f);
            for (int i = 0; i < 8; ++i) {
                const float a = float(i) * 0.7853982f;
                const vec2 dir{std::cos(a), std::sin(a)};
                const vec2 q = p - m;
                // Turns the point into the tooth's own frame, where the tooth always lies along
                // +x, so one upright box serves for all eight. The box runs from 0.27 to 0.45 of
                // the size and starts inside the disc's radius of 0.31, which leaves no gap at the
                // root.
                const vec2 local{glm::dot(q, dir), glm::dot(q, vec2(-dir.y, dir.x))};
                d = std::min(
                    d, shape::box(local, {s * 0.36f, 0.0f}, {s * 0.09f, s * 0.075f}, s * 0.02f));
            }
            // The larger of a shape's distance and another's negated distance cuts the second out
            // of the first: here the hole in the hub.
            return std::max(d, -shape::circle(p, m, s * 0.13f));
        },
        kWhite);
}

void paintArrow(PictureCanvas& c, bool left) {
    const float s = float(c.width());
    const float dir = left ? 1.0f : -1.0f;
    // Points are given for the left arrow and mirrored about the middle for the right one: x =
    // 0.26 stays at 0.26 of the width or becomes 0.74.
    const auto at = [=](float x, float y) { return vec2(s * 0.5f + (x - 0.5f) * s * dir, y * s); };
    const float w = s * 0.07f;
    c.fill(
        [=](vec2 p) {
            float d = shape::segment(p, at(0.78f, 0.5f), at(0.26f, 0.5f), w);
            d = std::min(d, shape::segment(p, at(0.24f, 0.5f), at(0.48f, 0.26f), w));
            return std::min(d, shape::segment(p, at(0.24f, 0.5f), at(0.48f, 0.74f), w));
        },
        kWhite);
}

void paintClose(PictureCanvas& c) {
    const float s = float(c.width());
    const float w = s * 0.07f;
    c.fill(
        [=](vec2 p) {
            return std::min(shape::segment(p, vec2(0.27f, 0.27f) * s, vec2(0.73f, 0.73f) * s, w),
                            shape::segment(p, vec2(0.73f, 0.27f) * s, vec2(0.27f, 0.73f) * s, w));
        },
        kWhite);
}

void paintCheck(PictureCanvas& c) {
    const float s = float(c.width());
    const float w = s * 0.075f;
    c.fill(
        [=](vec2 p) {
            return std::min(shape::segment(p, vec2(0.24f, 0.52f) * s, vec2(0.42f, 0.70f) * s, w),
                            shape::segment(p, vec2(0.42f, 0.70f) * s, vec2(0.78f, 0.30f) * s, w));
        },
        kWhite);
}

void paintRingWith(PictureCanvas& c, char32_t character) {
    const float s = float(c.width());
    const vec2 m{s * 0.5f};
    c.fill([=](vec2 p) { return std::abs(shape::circle(p, m, s * 0.42f)) - s * 0.05f; }, kWhite);
    c.drawCharacter(character, m, s * 0.58f, kWhite);
}

void paintLoading(PictureCanvas& c) {
    const float s = float(c.width());
    const vec2 m{s * 0.5f};
    for (int i = 0; i < 12; ++i) {
        // The dots start at the top and run clockwise, as y points down: i = 3 is on the right.
        // Their alpha rises from 0.15 for the first to 1 for the last.
        const float a = float(i) * 0.5235988f - 1.5707963f;
        const vec2 centre = m + vec2(std::cos(a), std::sin(a)) * (s * 0.36f);
        const float alpha = 0.15f + 0.85f * float(i) / 11.0f;
        c.fill([=](vec2 p) { return shape::circle(p, centre, s * 0.07f); },
               vec4(1.0f, 1.0f, 1.0f, alpha));
    }
}

// A parchment-coloured rounded button: tinted green or red by its image colour, it turns
// clearly green or red, and white leaves it as it is.
void paintButton(PictureCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    const vec2 centre{w * 0.5f, h * 0.5f};
    // The corners end 2 + 30 = 32 pixels from the picture's edge, within the slice of 40 that the
    // atlas registers for this picture. Change the margin, the radius and the slice together.
    const vec2 half{w * 0.5f - 2.0f, h * 0.5f - 2.0f};
    const float radius = 30.0f;
    c.fill([=](vec2 p) { return shape::box(p, centre, half, radius); }, rgb(120, 96, 62));
    c.fillShaded([=](vec2 p) { return shape::box(p, centre, half - 4.0f, radius - 4.0f); },
                 [=](vec2 p) {
                     const float t = std::clamp(p.y / h, 0.0f, 1.0f);
                     return glm::mix(rgb(255, 250, 236), rgb(226, 212, 182), t);
                 });
    // A light rim along the top edge.
    c.fill(
        [=](vec2 p) {
            // The first part is a thin ring just inside the border; the second keeps only what
            // lies above 0.35 of the height.
            return std::max(std::abs(shape::box(p, centre, half - 7.0f, radius - 7.0f)) - 1.2f,
                            p.y - h * 0.35f);
        },
        vec4(1.0f, 1.0f, 1.0f, 0.6f));
}

// A white rounded panel with a soft inner edge, for panels tinted by their image colour.
void paintPanel(PictureCanvas& c) {
    const float w = float(c.width()), h = float(c.height());
    const vec2 centre{w * 0.5f, h * 0.5f};
    c.fill([=](vec2 p) { return shape::box(p, centre, vec2(w, h) * 0.5f - 1.0f, 28.0f); }, kWhite);
}

// A castle on its hill at dusk, one look per castle: `look` picks the sky, the towers and
// the keep, so the five castle buttons tell apart at a glance.
struct CastleLook {
    vec4 skyTop, skyBottom;
    // Counted from the top, so a smaller value is a higher hill: 0.64 stands above 0.76.
    float hillTop;     // fraction of the height where the hill's crest is
    float keepHeight;  // fraction of the height the keep rises above the walls
    bool roundKeep;    // a round keep (with a cone roof) or a square one (crenellated)
    int sideTowers;    // 0, 1 or 2 towers at the ends of the walls
    bool roundTowers;
    float wallWidth;  // fraction of the width
};

constexpr int kCastleLooks = 5;

// The order must match the list of castle names in the PictureAtlas constructor, which passes its
// index here. The last castle, index 4, is reached through the default, as is any index out of
// range.
CastleLook castleLook(int index) {
    switch (index) {
        case 0:  // Bisaccia: a round keep over the town
            return {rgb(58, 70, 120), rgb(238, 160, 92), 0.72f, 0.42f, true, 1, false, 0.48f};
        case 1:  // Monteverde: a tall square tower on a steep hill
            return {rgb(40, 52, 104), rgb(226, 132, 84), 0.64f, 0.36f, false, 2, true, 0.40f};
        case 2:  // Morra: a long palace between two towers
            return {rgb(70, 84, 132), rgb(242, 186, 110), 0.76f, 0.26f, false, 2, false, 0.62f};
        case 3:  // Sant'Angelo: a mighty square keep
            return {rgb(34, 44, 90), rgb(214, 120, 96), 0.70f, 0.40f, false, 1, true, 0.54f};
        default:  // Torella: round towers at the corners
            return {rgb(52, 62, 112), rgb(236, 150, 104), 0.74f, 0.30f, true, 2, true, 0.56f};
    }
}

void paintCastle(PictureCanvas& c, int index) {
    const CastleLook look = castleLook(index);
    const float w = float(c.width()), h = float(c.height());
    c.fillShaded([](vec2) { return -1.0f; },
                 [&](vec2 p) { return glm::mix(look.skyTop, look.skyBottom, p.y / h); });
    // A low sun behind the castle and a far ridge.
    c.fill(
        [=](vec2 p) {
            return shape::circle(p, {w * 0.74f, h * 0.58f}, h * 0.16f);
        },
        rgb(255, 226, 160, 0.9f));
    c.fill(
        [=](vec2 p) {
            // The index shifts the wave's phase, so each castle has a different ridge line. The
            // value is the height difference to that line, negative below it.
            const float ridge = h * (0.66f + 0.05f * std::sin(p.x / w * 9.0f + float(index)));
            return ridge - p.y;
        },
        rgb(64, 62, 96));
    // The hill the castle stands on.
    const float crest = h * look.hillTop;
    const float cx = w * 0.5f;
    c.fill(
        [=](vec2 p) {
            // The hill is the top of a circle 1.2 widths in radius, which touches the crest height
            // in the middle. On a 400 x 220 picture it drops by about 44 pixels towards either
            // side.
            return shape::circle(p, {cx, crest + w * 1.2f}, w * 1.2f);
        },
        rgb(46, 58, 44));

    // The castle: walls, the keep and the side towers, in warm stone lit from the sun.
    const float wallTop = crest - h * 0.16f;
    const float half = w * look.wallWidth * 0.5f;
    const float merlon = h * 0.035f;
    const auto crenellated = [=](vec2 p, float x0, float x1, float top, float bottom) {
        float d = shape::box(p, {(x0 + x1) * 0.5f, (top + bottom) * 0.5f},
                             {(x1 - x0) * 0.5f, (bottom - top) * 0.5f});
        // Gaps between the merlons along the top.
        const float step = merlon * 2.0f;
        // From x0 on, merlons and gaps of equal width alternate. With a height of 220 both are 7.7
        // wide, so 10 pixels from x0 is a gap, and there the wall starts 7.7 lower. Clamping at
        // zero keeps fmod from going negative left of the wall.
        const float local = std::fmod(std::max(p.x - x0, 0.0f), step);
        if (p.y < top + merlon && local > merlon) d = std::max(d, top + merlon - p.y);
        return d;
    };
    const float keepHalf = w * 0.07f;
    // A round keep also carries a roof 0.14 of the height tall. For look 0 the sum is 0.72 - 0.16
    // - 0.42 - 0.14 = 0, so its tip just reaches the top of the picture; a taller keep there would
    // be cut off.
    const float keepTop = wallTop - h * look.keepHeight;
    const auto keep = [=](vec2 p) {
        if (!look.roundKeep) return crenellated(p, cx - keepHalf, cx + keepHalf, keepTop, crest);
        const float body =
            shape::box(p, {cx, (keepTop + crest) * 0.5f}, {keepHalf, (crest - keepTop) * 0.5f});
        // The roof's base lies one pixel below the top of the body, so the two overlap and no seam
        // shows between them.
        const float roof = shape::polygon(p, {{cx - keepHalf * 1.25f, keepTop + 1.0f},
                                              {cx, keepTop - h * 0.14f},
                                              {cx + keepHalf * 1.25f, keepTop + 1.0f}});
        return std::min(body, roof);
    };
    const auto towers = [=](vec2 p) {
        float d = 1e9f;
        const float towerHalf = w * 0.045f;
        const float top = wallTop - h * 0.12f;
        for (int side = 0; side < look.sideTowers; ++side) {
            // The first tower goes to the left end of the walls, so a look with one tower has it
            // there; the second goes to the right end.
            const float x = side == 0 ? cx - half : cx + half;
            if (look.roundTowers) {
                d = std::min(
                    d, shape::box(p, {x, (top + crest) * 0.5f}, {towerHalf, (crest - top) * 0.5f}));
                d = std::min(d, shape::polygon(p, {{x - towerHalf * 1.3f, top + 1.0f},
                                                   {x, top - h * 0.1f},
                                                   {x + towerHalf * 1.3f, top + 1.0f}}));
            } else {
                d = std::min(d, crenellated(p, x - towerHalf, x + towerHalf, top, crest));
            }
        }
        return d;
    };
    const auto castle = [=](vec2 p) {
        return std::min(
            {crenellated(p, cx - half, cx + half, wallTop, crest + h * 0.04f), keep(p), towers(p)});
    };
    // Sampling further left moves the shape right, here by 4.8 pixels at a width of 400. Painted
    // before the stone, it remains as a dark edge on the right of each part.
    c.fill([=](vec2 p) { return castle(p + vec2(-w * 0.012f, 0.0f)); }, rgb(60, 46, 40));
    c.fillShaded(castle, [&](vec2 p) {
        // Runs from 0 at the left end of the walls to 1 at the right end, so the stone grows
        // lighter towards the sun at 0.74 of the width.
        const float lit = std::clamp((p.x - (cx - half)) / (2.0f * half), 0.0f, 1.0f);
        return glm::mix(rgb(150, 128, 104), rgb(222, 196, 150), lit);
    });
    // Windows and the gate.
    const vec4 dark = rgb(40, 28, 26);
    c.fill(
        [=](vec2 p) {
            float d = shape::box(p, {cx, crest - h * 0.05f}, {w * 0.025f, h * 0.05f}, w * 0.02f);
            for (int i = 0; i < 2; ++i) {
                const float y = keepTop + (crest - keepTop) * (0.25f + 0.3f * float(i));
                d = std::min(d, shape::box(p, {cx, y}, {w * 0.01f, h * 0.03f}, w * 0.008f));
            }
            return d;
        },
        dark);
}

void paintCircle(PictureCanvas& c) {
    const float s = float(c.width());
    c.fill([=](vec2 p) { return shape::circle(p, vec2(s * 0.5f), s * 0.47f); }, kWhite);
}

/// An arrowhead pointing up, notched at its back: where the player stands and looks.
void paintPointer(PictureCanvas& c) {
    const float s = float(c.width());
    const std::vector<vec2> head{vec2(0.5f, 0.08f) * s, vec2(0.86f, 0.9f) * s, vec2(0.5f, 0.7f) * s,
                                 vec2(0.14f, 0.9f) * s};
    c.fill([=](vec2 p) { return shape::polygon(p, head); }, kWhite);
}

void paintRing(PictureCanvas& c) {
    const float s = float(c.width());
    c.fill(
        [=](vec2 p) { return std::abs(shape::circle(p, vec2(s * 0.5f), s * 0.44f)) - s * 0.03f; },
        kWhite);
}

}  // namespace

// ---- the atlas ----

PictureAtlas::PictureAtlas() {
    // Only registers the painters; no picture is painted until build() or paint() runs. A width
    // may be at most 1016, the atlas's 1024 less a border of 4 on each side, for the packing in
    // build() to hold it.
    add(std::string(kPlainPicture), 8, 8, paintPlain);
    add("flag_it", 240, 160, paintFlagItaly);
    add("flag_uk", 320, 160, paintFlagUnitedKingdom);
    add("heart", 128, 128, paintHeart);
    add("heart_lost", 128, 128, paintHeartLost);
    add("stick_base", 256, 256, paintStickBase);
    add("stick_knob", 128, 128, paintStickKnob);
    add("gear", 128, 128, paintGear);
    add("back", 128, 128, [](PictureCanvas& c) { paintArrow(c, true); });
    add("forward", 128, 128, [](PictureCanvas& c) { paintArrow(c, false); });
    add("close", 128, 128, paintClose);
    add("check", 128, 128, paintCheck);
    add("help", 128, 128, [](PictureCanvas& c) { paintRingWith(c, U'?'); });
    add("info", 128, 128, [](PictureCanvas& c) { paintRingWith(c, U'i'); });
    add("loading", 128, 128, paintLoading);
    add("circle", 128, 128, paintCircle);
    add("button", 128, 128, paintButton, 40);
    add("panel", 128, 128, paintPanel, 40);
    add("ring", 128, 128, paintRing);
    add("pointer", 128, 128, paintPointer);
    // The castles, by their pages keys.
    const char* castles[kCastleLooks] = {"bisaccia", "monteverde", "morra", "santangelo",
                                         "torella"};
    for (int i = 0; i < kCastleLooks; ++i)
        add(std::string("castle_") + castles[i], 400, 220,
            [i](PictureCanvas& c) { paintCastle(c, i); });
}

// A name added twice keeps the later picture. The slice is held to half the shorter side so that
// opposite borders cannot overlap: for 128 x 128, 40 stays and 100 becomes 64.
void PictureAtlas::add(std::string name, int width, int height, PicturePainter painter, int slice) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    slice = std::clamp(slice, 0, std::min(width, height) / 2);
    specs_[std::move(name)] = Spec{width, height, std::move(painter), slice};
}

// Runs on several threads at once during build(). Each call has a canvas of its own and only reads
// the specs and the font, so neither may change while pictures are being painted. An unknown name
// gives an empty image.
ImageRGBA PictureAtlas::paint(std::string_view name) const {
    const auto it = specs_.find(name);
    if (it == specs_.end()) return {};
    PictureCanvas canvas(it->second.width, it->second.height);
    canvas.setFontData(&boldFont_);
    it->second.painter(canvas);
    return canvas.image();
}

std::vector<std::string> PictureAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, spec] : specs_) out.push_back(name);
    return out;
}

void PictureAtlas::build(const FontFiles& fonts) {
    boldFont_ = readWholeFile(fonts.bold).value_or(std::string());
    if (boldFont_.empty())
        logWarning("PICTURES", "no bold font at " + fonts.bold + "; icons without their letters");

    // A start after the first finds the pictures in the cache, painted by this build.
    std::uint64_t key = hashBytes(boldFont_, buildKey());
    // Each hash seeds the next, so a change to any name, size or slice changes the final key; the
    // gear contributes "gear:128x128/0". A painter's drawing code does not enter through this
    // loop, only the numbers registered with it.
    for (const auto& [name, spec] : specs_)
        key = hashBytes(name + ":" + std::to_string(spec.width) + "x" +
                            std::to_string(spec.height) + "/" + std::to_string(spec.slice),
                        key);
    if (const std::optional<std::string> cached = readBaked("pictures", key)) {
        if (applyCached(*cached)) return;
        logWarning("CACHE", "the cached pictures do not fit the game's; painted again");
    }

    // Shelf packing with a clear border around each picture so filtering never bleeds.
    constexpr int kWidth = 1024;
    constexpr int kPad = 4;
    struct Item {
        std::string name;
        ImageRGBA image;
        int slice = 0;
        int x = 0, y = 0;
    };
    std::vector<Item> items;
    // Each picture on a thread of its own: painting every pixel through its shapes is the
    // slow part of the start.
    std::vector<std::future<ImageRGBA>> painted;
    // (No structured binding: the web build's clang cannot capture one.)
    for (const auto& entry : specs_)
        painted.push_back(std::async(kPainting, [this, &entry] { return paint(entry.first); }));
    // The futures were queued in the order of specs_, so walking it again pairs each image with
    // its name. get() waits for the thread or, with deferred painting, does the work here. The
    // tasks hold references into specs_, which must stay unchanged until then.
    std::size_t index = 0;
    for (const auto& [name, spec] : specs_)
        items.push_back({name, painted[index++].get(), spec.slice});
    // Tallest first, so that the pictures sharing a shelf are of similar height and little space
    // is lost below them. The order among equal heights does not matter, since each position is
    // recorded.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.image.height > b.image.height; });
    int x = kPad, y = kPad, shelf = 0;
    for (Item& item : items) {
        // Starts a new shelf when the picture and its border no longer fit. The 256 pixel stick
        // base goes to x = 4 and a castle to x = 264; the next castle would end at 668 + 400 + 4 =
        // 1072, so it opens the shelf at y = 4 + 256 + 4 = 264.
        if (x + item.image.width + kPad > kWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        item.x = x;
        item.y = y;
        x += item.image.width + kPad;
        shelf = std::max(shelf, item.image.height);
    }
    // Doubling from 64 keeps the height a power of two. The pictures registered above need 1140
    // rows, which makes it 2048.
    int height = 64;
    while (height < y + shelf + kPad) height *= 2;
    atlas_ = ImageRGBA(kWidth, height);
    entries_.clear();
    for (const Item& item : items) {
        for (int row = 0; row < item.image.height; ++row)
            std::copy_n(item.image.at(0, row), std::size_t(item.image.width) * 4,
                        atlas_.at(item.x, item.y + row));
        // Half a pixel in from the border, so the edge pixels are sampled whole.
        entries_[item.name] = {(float(item.x) + 0.5f) / float(kWidth),
                               (float(item.y) + 0.5f) / float(height),
                               (float(item.x + item.image.width) - 0.5f) / float(kWidth),
                               (float(item.y + item.image.height) - 0.5f) / float(height),
                               item.image.width,
                               item.image.height,
                               item.slice};
    }
    // applyCached() reads these values back in this same order, so the two must change together.
    BakeWriter w;
    w.put(std::int32_t(atlas_.width));
    w.put(std::int32_t(atlas_.height));
    w.putBytes({reinterpret_cast<const char*>(atlas_.pixels.data()), atlas_.pixels.size()});
    w.put(std::uint32_t(entries_.size()));
    for (const auto& [name, e] : entries_) {
        w.putBytes(name);
        w.put(e);
    }
    writeBaked("pictures", key, w.bytes);
}

// Everything is read into locals and checked before the atlas or its entries are touched. A false
// result therefore leaves the object as it was, and build() goes on to paint.
bool PictureAtlas::applyCached(std::string_view payload) {
    BakeReader r(payload);
    std::int32_t width = 0, height = 0;
    std::string pixels;
    std::uint32_t count = 0;
    // The size limits are tested before the pixels are read, so a damaged header cannot ask for a
    // huge buffer. They also bound what build() may produce: an atlas taller than 4096 would be
    // turned down at each start and painted again.
    if (!r.get(width) || !r.get(height) || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096 || !r.getBytes(pixels, std::size_t(width) * std::size_t(height) * 4) ||
        pixels.size() != std::size_t(width) * std::size_t(height) * 4 || !r.get(count) ||
        count != specs_.size())
        return false;
    std::map<std::string, PictureEntry, std::less<>> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        PictureEntry e{};
        if (!r.getBytes(name, 256) || !r.get(e) || !specs_.count(name)) return false;
        entries[name] = e;
    }
    // The count alone would let a repeated name through: "gear" stored twice in place of "help"
    // has the right count but leaves one entry too few. Together with the name test above, equal
    // sizes mean that exactly the registered pictures are present.
    if (!r.atEnd() || entries.size() != specs_.size()) return false;
    atlas_ = ImageRGBA(width, height);
    std::memcpy(atlas_.pixels.data(), pixels.data(), pixels.size());
    entries_ = std::move(entries);
    return true;
}

// The pointer leads into entries_, so it must not be kept across another build(), which replaces
// them.
const PictureEntry* PictureAtlas::find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

const PictureEntry& PictureAtlas::findOrPlain(std::string_view name) const {
    if (const PictureEntry* e = find(name)) return *e;
    // emplace reports whether the name is new, so a missing picture asked for every frame is
    // logged once. An empty name gets the plain picture without a warning.
    if (!name.empty() && warned_.emplace(std::string(name), true).second)
        logWarning("PICTURES",
                   "no picture named \"" + std::string(name) + "\"; drawn as a plain rectangle");
    // Stands in when even the plain picture is absent, as before build() has run, so callers
    // always receive a valid reference.
    static const PictureEntry kNone{0, 0, 0, 0, 1, 1, 0};
    const PictureEntry* plain = find(kPlainPicture);
    return plain ? *plain : kNone;
}

}  // namespace castelli
