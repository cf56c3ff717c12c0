/*
 * Turns two font files into one distance-field atlas and lays text out as quads that point into
 * it. load reads both faces, then either takes the atlas and glyph places from the bake cache or
 * computes, packs and stores them. Glyph measures are kept in ems with y downwards from the
 * baseline, so one atlas serves each text size by multiplication. layoutText decodes the text,
 * breaks it into lines using the same advances and kerning that later move the pen, and searches
 * for a smaller size when the text does not fit its box.
 */
#include "frontend/Font.h"

#include <stb_truetype.h>  // glyph outlines, metrics, kerning and distance fields

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "frontend/BakeCache.h"
#include "frontend/Painters.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {

// info holds pointers into data, so the string must neither change nor go away while the face is
// in use.
struct FontAtlas::Face {
    std::string data;
    stbtt_fontinfo info{};
    float scale = 0.0f;                                   // font units to atlas pixels
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // em
    std::unordered_map<char32_t, Glyph> glyphs;
    // Filled together with glyphs and under the same keys; the baking threads and kerning look up
    // the font's own glyph number here.
    std::unordered_map<char32_t, int> indices;
};

namespace {

// glyph returns references, so its answer for "nothing to draw" needs an object that outlives the
// call.
const Glyph kNoGlyph{};

// One glyph waiting for its place in the atlas. pixels stays null for a character without an
// outline, such as the space; otherwise stb_truetype allocates it and load frees it with
// stbtt_FreeSDF once it is copied.
struct Bitmap {
    FontFace face;
    char32_t codepoint;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* pixels = nullptr;
};

// The visible glyphs' places and the atlas, as the bake cache keeps them.
std::string glyphPayload(const ImageGray& atlas,
                         const std::unordered_map<char32_t, Glyph>* faces[2]) {
    // The order is width, height, pixels with their length, then for each face a count and its
    // entries, each a code point and eight floats (36 bytes). applyGlyphPayload reads in exactly
    // this order, so the two must change together.
    BakeWriter w;
    w.put(std::int32_t(atlas.width));
    w.put(std::int32_t(atlas.height));
    w.putBytes({reinterpret_cast<const char*>(atlas.pixels.data()), atlas.pixels.size()});
    for (int f = 0; f < 2; ++f) {
        std::uint32_t visible = 0;
        // The count goes ahead of the entries because the reader has no other way to tell where a
        // face ends.
        for (const auto& [cp, g] : *faces[f]) visible += g.visible ? 1 : 0;
        w.put(visible);
        for (const auto& [cp, g] : *faces[f])
            if (g.visible) {
                w.put(std::uint32_t(cp));
                for (float v : {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1}) w.put(v);
            }
    }
    return std::move(w.bytes);
}

// Puts a cached atlas and its glyphs' places in; false, touching nothing, when the payload does
// not fit the glyphs just read from the fonts.
bool applyGlyphPayload(std::string_view payload, ImageGray& atlas,
                       std::unordered_map<char32_t, Glyph>* faces[2]) {
    BakeReader r(payload);
    std::int32_t width = 0, height = 0;
    std::string pixels;
    // Both sides are limited to 4096 before they are multiplied, which caps the pixels at 16 MiB,
    // and the stored length must equal the product exactly.
    if (!r.get(width) || !r.get(height) || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096 || !r.getBytes(pixels, std::size_t(width) * std::size_t(height)) ||
        pixels.size() != std::size_t(width) * std::size_t(height))
        return false;
    // Changes are gathered here first and applied only when the whole payload has been read, which
    // is what keeps a rejected one from leaving its mark. The pointers stay valid because nothing
    // is inserted into the maps meanwhile.
    std::vector<std::pair<Glyph*, Glyph>> found;
    for (int f = 0; f < 2; ++f) {
        std::uint32_t count = 0;
        if (!r.get(count) || count > faces[f]->size()) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t cp = 0;
            Glyph g;
            if (!r.get(cp)) return false;
            for (float* v : {&g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1})
                if (!r.get(*v)) return false;
            const auto it = faces[f]->find(char32_t(cp));
            if (it == faces[f]->end()) return false;
            // The advance is not in the payload; it comes from the font that load has just read.
            g.advance = it->second.advance;
            g.visible = true;
            found.emplace_back(&it->second, g);
        }
    }
    // Bytes left over mean the payload has another shape than the one expected, so it is refused
    // as well.
    if (!r.atEnd()) return false;
    for (auto& [glyph, cached] : found) *glyph = cached;
    atlas = ImageGray(width, height);
    std::memcpy(atlas.pixels.data(), pixels.data(), pixels.size());
    return true;
}

}  // namespace

// Each malformed byte becomes one U+FFFD and decoding resumes at the very next byte, so damage
// never swallows the valid text after it. The overlong pair C0 80 gives two replacements: C0 fails
// the minimum for its length, and 80 cannot start a character.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        }
        bool ok = length > 0 && i + std::size_t(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            const unsigned char cc = s[i + std::size_t(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: E2 82 AC starts at 0x02, grows to 0x82 and
            // ends at 0x20AC, the euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length; a length of 0 has already cleared ok and never gets
        // this far.
        if (ok && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.push_back(cp);
            i += std::size_t(length);
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

// Defined here because Face is complete only in this file, and destroying the faces needs its full
// type.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// The question mark in the ASCII range matters beyond its own use, since glyph falls back to it. A
// repeated character does no harm, as load removes duplicates.
std::u32string FontAtlas::defaultCharacters() {
    std::u32string set;
    for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) set.push_back(c);
    // Typographic punctuation, the euro, arrows and a few symbols the screens use.
    set +=
        U"\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2022\u2026\u2039\u203A"
        U"\u20AC\u2190\u2191\u2192\u2193\u2605\u2665\u2713\u2717\u00D7\uFFFD\u0152\u0153";
    return set;
}

// A font that cannot be used ends the load with loaded_ false and an empty atlas. The faces are
// filled first on either path, because a cached payload carries only places and pixels, not
// advances or kerning.
bool FontAtlas::load(const FontFiles& files, const std::u32string& extra) {
    loaded_ = false;
    atlas_ = ImageGray();
    std::u32string characters = defaultCharacters() + extra;
    // Sorting and removing duplicates bakes each character once per face and makes the cache key
    // independent of the order in which extra lists them.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

    const std::string* paths[2] = {&files.regular, &files.bold};
    std::vector<Bitmap> bitmaps;
    for (int f = 0; f < 2; ++f) {
        auto face = std::make_unique<Face>();
        std::optional<std::string> data = readWholeFile(*paths[f]);
        if (!data || data->empty()) {
            logWarning("FONT", "cannot read the font " + *paths[f] + "; text is not drawn");
            return false;
        }
        // Moved into the face before stbtt_InitFont runs, since the font info keeps the address of
        // these bytes.
        face->data = std::move(*data);
        const auto* bytes = reinterpret_cast<const unsigned char*>(face->data.data());
        const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) {
            logWarning("FONT", "the font " + *paths[f] + " is damaged; text is not drawn");
            return false;
        }
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(kBakeSize));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
        // This comes to one over the font's units per em: at 2048 units, an advance of 1024
        // becomes 0.5 em.
        const float toEm = face->scale / float(kBakeSize);
        face->ascent = float(ascent) * toEm;
        // stb_truetype gives the descent as a negative number below the baseline; it is kept here
        // as a positive depth.
        face->descent = float(-descent) * toEm;
        face->lineGap = float(gap) * toEm;
        for (char32_t cp : characters) {
            const int index = stbtt_FindGlyphIndex(&face->info, int(cp));
            // Index 0 is the font's missing-glyph box. Skipping it lets glyph fall back to the
            // question mark, while the space is kept regardless because lines need its advance.
            if (index == 0 && cp != U' ') continue;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
            Glyph g;
            g.advance = float(advance) * toEm;
            face->glyphs[cp] = g;
            face->indices[cp] = index;
            bitmaps.push_back({FontFace(f), cp});
        }
        faces_[f] = std::move(face);
    }

    // A start after the first finds the atlas in the cache, made for these fonts and glyphs.
    std::uint64_t key = buildKey();
    // The key covers the full bytes of both fonts, the character list, the bake size and the
    // spread, on top of the build. Anything else that comes to affect the atlas has to be hashed
    // in here, or old entries would still be accepted.
    for (const auto& face : faces_) key = hashBytes(face->data, key);
    key = hashBytes(
        {reinterpret_cast<const char*>(characters.data()), characters.size() * sizeof(char32_t)},
        key);
    key = hashBytes(std::to_string(kBakeSize) + "/" + std::to_string(kSpread), key);
    std::unordered_map<char32_t, Glyph>* maps[2] = {&faces_[0]->glyphs, &faces_[1]->glyphs};
    if (const std::optional<std::string> cached = readBaked("glyphs", key)) {
        if (applyGlyphPayload(*cached, atlas_, maps)) {
            loaded_ = true;
            logDebug("FONT", "glyph atlas from the cache");
            return true;
        }
        // The refused payload changed neither the maps nor the atlas, so baking goes on as if
        // there had been no entry.
        logWarning("CACHE", "the cached glyphs do not fit the fonts; baked again");
    }

    // Distance fields are slow to compute exactly; spread the glyphs over a few threads.
    const unsigned threads = paintingThreads();
    std::vector<std::future<void>> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // The locals are captured by reference, which holds because the futures are waited for
        // below; t is copied because the loop goes on changing it.
        workers.push_back(std::async(kPainting, [&, t] {
            // Each worker strides through the list from its own start: with four threads, worker 1
            // takes 1, 5, 9 and so on. No bitmap is shared between two workers, and the faces are
            // only read.
            for (std::size_t i = t; i < bitmaps.size(); i += threads) {
                Bitmap& b = bitmaps[i];
                const Face& face = *faces_[int(b.face)];
                // The outline lies at value 128 and the field loses 128 over kSpread pixels
                // outwards, so it is 64 half way out and 0 at the full spread. The padding of
                // kSpread leaves room for that fall around the glyph.
                b.pixels = stbtt_GetGlyphSDF(&face.info, face.scale, face.indices.at(b.codepoint),
                                             kSpread, 128, 128.0f / float(kSpread), &b.width,
                                             &b.height, &b.xoff, &b.yoff);
            }
        }));
    }
    for (std::future<void>& w : workers) w.get();

    // Shelf packing, tallest first.
    std::vector<std::size_t> order;
    // Characters without pixels take no room in the atlas and stay invisible, keeping just their
    // advance.
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        if (bitmaps[i].pixels) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bitmaps[a].height > bitmaps[b].height; });
    constexpr int kWidth = 1024;
    constexpr int kGap = 1;
    struct Place {
        int x, y;
    };
    std::vector<Place> places(bitmaps.size(), {0, 0});
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        const Bitmap& b = bitmaps[i];
        // With widths 600, 400 and 100, the first two go to x 0 and 601; the third would start at
        // 1002 and end past 1024, so it opens a new shelf one pixel below the tallest glyph of the
        // last.
        if (x + b.width > kWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.width + kGap;
        shelf = std::max(shelf, b.height);
    }
    // Doubles from 64 until the shelves fit: 300 used rows give a height of 512.
    int height = 64;
    while (height < y + shelf) height *= 2;
    atlas_ = ImageGray(kWidth, height);
    for (std::size_t i : order) {
        const Bitmap& b = bitmaps[i];
        for (int row = 0; row < b.height; ++row)
            std::copy_n(b.pixels + std::size_t(row) * std::size_t(b.width), b.width,
                        &atlas_.at(places[i].x, places[i].y + row));
        Glyph& g = faces_[int(b.face)]->glyphs[b.codepoint];
        g.visible = true;
        // The offsets run from the pen position on the baseline to the bitmap's top left corner,
        // so y0 is negative for a glyph that rises above the baseline. The box includes the spread
        // around the ink and is therefore larger than the letter.
        g.x0 = float(b.xoff) / float(kBakeSize);
        g.y0 = float(b.yoff) / float(kBakeSize);
        g.x1 = float(b.xoff + b.width) / float(kBakeSize);
        g.y1 = float(b.yoff + b.height) / float(kBakeSize);
        g.u0 = float(places[i].x) / float(kWidth);
        g.v0 = float(places[i].y) / float(height);
        g.u1 = float(places[i].x + b.width) / float(kWidth);
        g.v1 = float(places[i].y + b.height) / float(height);
    }
    for (Bitmap& b : bitmaps) stbtt_FreeSDF(b.pixels, nullptr);
    // C++ does not convert an array of pointers to maps into one of pointers to const maps, so a
    // second array is needed.
    const std::unordered_map<char32_t, Glyph>* baked[2] = {maps[0], maps[1]};
    // Stored only after the glyph places are filled in, since the payload is made from them. A
    // failed write does not affect the result of the load.
    writeBaked("glyphs", key, glyphPayload(atlas_, baked));
    loaded_ = true;
    logDebug("FONT", "baked " + std::to_string(bitmaps.size()) + " glyphs into a " +
                         std::to_string(kWidth) + "x" + std::to_string(height) + " atlas");
    return true;
}

bool FontAtlas::hasGlyph(FontFace face, char32_t codepoint) const {
    const Face* f = faces_[int(face)].get();
    return f && f->glyphs.count(codepoint) != 0;
}

// A character missing from the face is drawn as the question mark. The reference points into the
// face's map, so it must not be kept across another load.
const Glyph& FontAtlas::glyph(FontFace face, char32_t codepoint) const {
    const Face* f = faces_[int(face)].get();
    if (!f) return kNoGlyph;
    auto it = f->glyphs.find(codepoint);
    if (it != f->glyphs.end()) return it->second;
    it = f->glyphs.find(U'?');
    return it != f->glyphs.end() ? it->second : kNoGlyph;
}

float FontAtlas::kerning(FontFace face, char32_t left, char32_t right) const {
    const Face* f = faces_[int(face)].get();
    if (!f) return 0.0f;
    const auto a = f->indices.find(left);
    const auto b = f->indices.find(right);
    // There is no fallback here: a character shown as the question mark is simply not kerned.
    if (a == f->indices.end() || b == f->indices.end()) return 0.0f;
    return float(stbtt_GetGlyphKernAdvance(&f->info, a->second, b->second)) * f->scale /
           float(kBakeSize);
}

float FontAtlas::ascent(FontFace face) const {
    const Face* f = faces_[int(face)].get();
    return f ? f->ascent : 0.8f;
}

float FontAtlas::descent(FontFace face) const {
    const Face* f = faces_[int(face)].get();
    return f ? f->descent : 0.2f;
}

float FontAtlas::lineHeight(FontFace face) const {
    const Face* f = faces_[int(face)].get();
    return f ? f->ascent + f->descent + f->lineGap : 1.2f;
}

// Adds up in ems and scales once at the end: advances of 0.5 and 0.6 with a kerning of -0.05 at
// size 40 give 42. It must count exactly what layoutAt adds to its pen, or centred and
// right-aligned lines would be off.
float measureLine(const FontAtlas& font, std::u32string_view text, FontFace face, float size) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += font.glyph(face, text[i]).advance;
        if (i + 1 < text.size()) width += font.kerning(face, text[i], text[i + 1]);
    }
    return width * size;
}

namespace {

// A no-break space is not a blank: lines never break at it.
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Greedy line breaking of one paragraph (no line breaks inside).
void breakParagraph(const FontAtlas& font, std::u32string_view text, FontFace face, float size,
                    float width, bool wrap, std::vector<std::u32string>& lines, bool& cut) {
    // Without wrapping, the paragraph stays one line however wide it is, and cut is left alone.
    if (!wrap || width <= 0.0f) {
        lines.emplace_back(text);
        return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i < text.size()) {
        // The next word and the blanks before it.
        std::size_t start = i;
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t wordStart = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        const std::u32string_view blanks = text.substr(start, wordStart - start);
        const std::u32string_view word = text.substr(wordStart, i - wordStart);

        std::u32string candidate = line;
        candidate += blanks;
        candidate += word;
        // The first word is taken whatever its width, without the blanks before it; a word wider
        // than the box is dealt with further down.
        if (line.empty() || measureLine(font, candidate, face, size) <= width) {
            if (line.empty()) candidate = std::u32string(word);
            line = std::move(candidate);
        } else {
            // The blanks at the break belong to neither line.
            lines.push_back(line);
            line = std::u32string(word);
        }
        // A word wider than the box is cut between letters, in one pass over it (a
        // damaged text can hold a "word" of any length).
        if (line.size() > 1 && measureLine(font, line, face, size) > width) {
            // Only ever set, never cleared, so one cut word marks the whole layout and makes
            // fitsBox refuse it.
            cut = true;
            std::size_t start = 0;
            float pen = 0.0f;
            for (std::size_t k = 0; k < line.size(); ++k) {
                float step = font.glyph(face, line[k]).advance * size;
                if (k > start) step += font.kerning(face, line[k - 1], line[k]) * size;
                // Requiring k to be past start puts at least one letter in each piece, even in a
                // box narrower than a letter. Five letters 10 wide without kerning in a width of
                // 25 break into two, two and one.
                if (k > start && pen + step > width) {
                    lines.push_back(line.substr(start, k - start));
                    start = k;
                    step = font.glyph(face, line[k]).advance * size;
                    pen = 0.0f;
                }
                pen += step;
            }
            // The last piece stays the current line, so the next word can still join it.
            line.erase(0, start);
        }
    }
    // Pushed even when empty, so a blank line in the text keeps its height.
    lines.push_back(line);
}

// The layout at the em size `size`.
TextLayout layoutAt(const FontAtlas& font, const std::u32string& codepoints, const TextStyle& style,
                    float size, float x, float y, float width, float height) {
    TextLayout layout;
    layout.size = size;
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // Runs one past the end so that the last paragraph, which has no line break after it, is
    // handled as well.
    for (std::size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == U'\n') {
            std::u32string_view paragraph(codepoints.data() + start, i - start);
            // Text with CR LF line ends would otherwise carry the carriage return into the line.
            if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
            breakParagraph(font, paragraph, style.face, size, width, style.wrap, lines,
                           layout.wordCut);
            start = i + 1;
        }
    }
    if (codepoints.empty()) return layout;

    const float lineHeight = font.lineHeight(style.face) * size * style.lineSpacing;
    const float ascent = font.ascent(style.face) * size;
    // The line step counts only between lines: three lines at size 10 with a step of 12, ascent 8
    // and descent 2 make 34.
    const float blockHeight =
        float(lines.size() - 1) * lineHeight + ascent + font.descent(style.face) * size;
    layout.lines = int(lines.size());
    layout.height = blockHeight;

    float top = y;
    // A block taller than its box sticks out equally at both ends: 80 in a box of 50 at y 100
    // starts at 85.
    if (style.vertical == VAlign::Middle) top = y + (height - blockHeight) * 0.5f;
    if (style.vertical == VAlign::Bottom) top = y + height - blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::u32string_view line = lines[l];
        // Trailing blanks take no room when aligning.
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        const float lineWidth = measureLine(font, line, style.face, size);
        layout.width = std::max(layout.width, lineWidth);
        float pen = x;
        if (style.horizontal == HAlign::Centre) pen = x + (width - lineWidth) * 0.5f;
        if (style.horizontal == HAlign::Right) pen = x + width - lineWidth;
        const float baseline = top + ascent + float(l) * lineHeight;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.glyph(style.face, line[i]);
            // A space has no quad but still moves the pen below.
            if (g.visible)
                layout.quads.push_back({pen + g.x0 * size, baseline + g.y0 * size,
                                        pen + g.x1 * size, baseline + g.y1 * size, g.u0, g.v0, g.u1,
                                        g.v1});
            pen += g.advance * size;
            if (i + 1 < line.size()) pen += font.kerning(style.face, line[i], line[i + 1]) * size;
        }
    }
    return layout;
}

bool fitsBox(const TextLayout& layout, float width, float height) {
    // A cut word counts as not fitting even if the pieces do, so layoutText prefers smaller text
    // with whole words.
    return !layout.wordCut && layout.width <= width && layout.height <= height;
}

}  // namespace

TextLayout layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style, float x,
                      float y, float width, float height) {
    if (!std::isfinite(style.size) || style.size <= 0.0f) return {};
    const std::u32string codepoints = decodeUtf8(text);
    TextLayout layout = layoutAt(font, codepoints, style, style.size, x, y, width, height);
    const float least = style.minSize;
    // Written so that a minimum size of zero, one not below the style's size, or one that is not a
    // number turns shrinking off.
    if (!(least > 0.0f && least < style.size) || fitsBox(layout, width, height)) return layout;
    layout = layoutAt(font, codepoints, style, least, x, y, width, height);
    // When even the smallest size is too big, its layout is returned as it is and overflows the
    // box.
    if (!fitsBox(layout, width, height)) return layout;
    // The largest size that fits, to a sixty-fourth of the span: a few layouts, and only for
    // the labels that are too big for their box.
    float low = least, high = style.size;
    // low has been tried and fits, high has been tried and does not, and layout is always the one
    // made at low. From 20 to 40, six halvings narrow the gap to 20 / 64, about 0.31.
    for (int i = 0; i < 6; ++i) {
        const float middle = (low + high) * 0.5f;
        TextLayout tried = layoutAt(font, codepoints, style, middle, x, y, width, height);
        if (fitsBox(tried, width, height)) {
            low = middle;
            layout = std::move(tried);
        } else {
            high = middle;
        }
    }
    return layout;
}

}  // namespace castelli
