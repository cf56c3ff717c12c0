/*
 * Checks how text becomes glyph quads: UTF-8 bytes are decoded to code points, a font atlas
 * supplies the glyphs of two faces, and layoutText places them in a box with wrapping, shrinking
 * and alignment. Tests that need real glyphs share the atlas from font(), but first skip
 * themselves when fontsInstalled() finds a default font file absent. Box sizes for wrapping and
 * shrinking are measured on that same atlas, so they follow the installed fonts.
 */
#include "frontend/Font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace castelli {
namespace {

// Baking takes a moment: one atlas for the whole suite.
const FontAtlas& font() {
    // Set once, on the first call, and left alive until the process ends, so no test can meet a
    // destroyed atlas. The result of load() is not looked at here; the glyph test asserts
    // loaded().
    static FontAtlas* atlas = [] {
        auto* a = new FontAtlas();
        a->load();
        return a;
    }();
    return *atlas;
}

bool fontsInstalled() {
    return std::filesystem::exists(FontFiles{}.regular) &&
           std::filesystem::exists(FontFiles{}.bold);
}

TextStyle style(float size, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
    TextStyle s;
    s.size = size;
    s.horizontal = h;
    s.vertical = v;
    return s;
}

}  // namespace

TEST(Utf8, DecodesTextAndReplacesEveryMalformedByte) {
    struct Row {
        std::string bytes;
        std::u32string expected;
    };
    // One U+FFFD stands for each rejected byte, not for each sequence: the cut \xE2\x80 gives two
    // and the surrogate three. The \xFF row splits its literals because a hex escape runs on
    // through hex digits and would take the a with it.
    const Row rows[] = {
        {"Ciao", U"Ciao"},
        {"perché così", U"perch\u00E9 cos\u00EC"},
        {"l’ora…", U"l\u2019ora\u2026"},
        {"\xFF"
         "a",
         U"\uFFFD"
         "a"},                                              // never valid
        {"a\xE2\x80", U"a\uFFFD\uFFFD"},                    // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x8F\xB0", U"\U0001F3F0"},                // a castle, four bytes
        {"", U""},
    };
    for (const Row& r : rows) EXPECT_EQ(decodeUtf8(r.bytes), r.expected) << r.bytes;
}

TEST(Font, BakesTheItalianLettersInBothFaces) {
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    ASSERT_TRUE(font().loaded());
    for (char32_t c : std::u32string(U"àèéìòùÀÈÉÌÒÙ’‘“”…–€«»°ç")) {
        EXPECT_TRUE(font().hasGlyph(FontFace::Regular, c)) << std::uint32_t(c);
        EXPECT_TRUE(font().hasGlyph(FontFace::Bold, c)) << std::uint32_t(c);
        EXPECT_TRUE(font().glyph(FontFace::Regular, c).visible);
    }
    // A character the atlas lacks is drawn as a question mark.
    EXPECT_FALSE(font().hasGlyph(FontFace::Regular, U'\u4E2D'));
    EXPECT_EQ(font().glyph(FontFace::Regular, U'\u4E2D').u0,
              font().glyph(FontFace::Regular, U'?').u0);
    // lineHeight is for a font size of 1 and gets multiplied by the size, so above 1 means that
    // lines stand further apart than the size itself.
    EXPECT_GT(font().lineHeight(FontFace::Regular), 1.0f);
}

TEST(Font, MissingOrDamagedFilesLeaveTextUndrawnButSafe) {
    const std::filesystem::path junk = std::filesystem::temp_directory_path() /
                                       ("castelli-junk-font-" + std::to_string(getpid()) + ".ttf");
    // The temporary stream closes at the end of this statement, so the junk is on disk before
    // load() reads it.
    std::ofstream(junk) << "not a font at all";
    int warnings = 0;
    // The sink holds a reference to the local warnings, so it has to be taken out again before the
    // test returns.
    setLogSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    for (const FontFiles& files : {FontFiles{"/nonexistent/font.ttf", "/nonexistent/bold.ttf"},
                                   FontFiles{junk.string(), junk.string()}}) {
        FontAtlas atlas;
        EXPECT_FALSE(atlas.load(files));
        EXPECT_FALSE(atlas.loaded());
        EXPECT_TRUE(layoutText(atlas, "Ciao", style(30), 0, 0, 500, 100).quads.empty());
    }
    setLogSink({});
    std::filesystem::remove(junk);
    EXPECT_EQ(warnings, 2);
}

TEST(TextLayout, WrapsAtBlanksAndBreaksWordsTooLong) {
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    const float size = 40.0f;
    // The box widths below are multiples of this one word. Three words and two blanks are wider
    // than 3 words, so the third wraps; a width of 1.2 takes one word a line; the unbroken string
    // of 3 words in a width of 1.6 needs 2 lines, since 3 / 1.6 is about 1.9.
    const float word = measureLine(font(), U"castello", FontFace::Regular, size);
    struct Row {
        const char* text;
        float width;
        bool wrap;
        int lines;
    };
    const Row rows[] = {
        {"castello", word * 3, true, 1},
        {"castello castello castello", word * 3, true, 2},  // the blanks push the third word over
        {"castello castello castello", word * 4, true, 1},
        {"castello castello castello", word * 1.2f, true, 3},
        {"castello castello castello", word * 1.2f, false, 1},  // no wrapping: one long line
        {"prima\nseconda\n\nquarta", word * 10, true, 4},       // explicit breaks and an empty line
        {"castellocastellocastello", word * 1.6f, true, 2},     // one word wider than the box
        {"a                    b", word, true, 2},
    };
    for (const Row& r : rows) {
        TextStyle s = style(size);
        s.wrap = r.wrap;
        const TextLayout layout = layoutText(font(), r.text, s, 0, 0, r.width, 1000);
        EXPECT_EQ(layout.lines, r.lines) << r.text << " in " << r.width;
        if (r.wrap) {
            EXPECT_LE(layout.width, r.width + 0.01f) << r.text;
        }
    }
    EXPECT_EQ(layoutText(font(), "", style(size), 0, 0, 100, 100).lines, 0);
    EXPECT_EQ(layoutText(font(), "castello", style(std::nanf("")), 0, 0, 100, 100).lines, 0);
    // A damaged text with one enormous word is cut quickly, every line within the box.
    const TextLayout huge =
        layoutText(font(), std::string(200000, 'm'), style(size), 0, 0, word, 1000);
    EXPECT_GT(huge.lines, 1000);
    EXPECT_LE(huge.width, word + 0.01f);
    EXPECT_TRUE(layoutText(font(), "   ", style(size), 0, 0, 100, 100).quads.empty());
}

TEST(TextLayout, LargeTextShrinksToItsBoxButNotBelowItsLeastSize) {
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    // Measured at the full size of 50. A box of 0.9 words needs 50 x 0.9 = 45; one of 0.5 words
    // would need 25, so the least size of 40 is used. In the last row two lines at 40 take 2 x 0.8
    // = 1.6 full lines, more than the 1.5 there are, so that stops at 40 too.
    const float word = measureLine(font(), U"castello", FontFace::Regular, 50.0f);
    const float line = font().lineHeight(FontFace::Regular) * 50.0f;
    struct Row {
        const char* text;
        float minSize;
        float width, height;
        float least, most;  // the size drawn lies in [least, most]
    };
    const Row rows[] = {
        {"castello", 40, word * 2, line * 2, 50, 50},          // fits: drawn at full size
        {"castello", 40, word * 0.9f, line * 2, 44, 45},       // one word: as wide as the box
        {"castello castello", 40, word * 1.5f, line, 40, 50},  // one line of the two
        {"castello", 40, word * 0.5f, line * 4, 40, 40},       // no size keeps the word whole
        {"castello", 0, word * 0.9f, line * 2, 50, 50},        // no least size: never shrinks
        {"castello castello", 40, word * 1.1f, line * 1.5f, 40, 40},  // two lines even at least
    };
    for (const Row& r : rows) {
        TextStyle s = style(50);
        s.minSize = r.minSize;
        const TextLayout layout = layoutText(font(), r.text, s, 0, 0, r.width, r.height);
        EXPECT_GE(layout.size, r.least - 0.01f) << r.text << " in " << r.width << " x " << r.height;
        EXPECT_LE(layout.size, r.most + 0.01f) << r.text << " in " << r.width << " x " << r.height;
        // Fit is checked only where the expected size lies above the least size, which is the
        // first two rows. At the least size the text may still overflow, and with minSize 0 it is
        // not shrunk at all.
        if (r.least > r.minSize && r.minSize > 0) {
            EXPECT_FALSE(layout.wordCut) << r.text;
            EXPECT_LE(layout.width, r.width + 0.01f) << r.text;
            EXPECT_LE(layout.height, r.height + 0.01f) << r.text;
        }
    }
    // A word cut between letters is told, so a label that does it is seen as not fitting.
    EXPECT_TRUE(layoutText(font(), "castello", style(50), 0, 0, word * 0.5f, 1000).wordCut);
    EXPECT_FALSE(layoutText(font(), "castello", style(50), 0, 0, word * 2, 1000).wordCut);
}

TEST(TextLayout, AlignsLinesInTheirBox) {
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    // Kept away from the origin so that a layout ignoring x or y fails: x runs from 100 to 900
    // with its centre at 500, y from 50 to 350 with its middle at 200.
    const float boxX = 100, boxY = 50, boxW = 800, boxH = 300;
    struct Row {
        HAlign h;
        VAlign v;
    };
    for (const Row r : {Row{HAlign::Left, VAlign::Top}, Row{HAlign::Centre, VAlign::Middle},
                        Row{HAlign::Right, VAlign::Bottom}}) {
        const TextLayout layout =
            layoutText(font(), "Torella", style(60, r.h, r.v), boxX, boxY, boxW, boxH);
        ASSERT_FALSE(layout.quads.empty());
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const GlyphQuad& q : layout.quads) {
            left = std::min(left, q.x0);
            right = std::max(right, q.x1);
            top = std::min(top, q.y0);
            bottom = std::max(bottom, q.y1);
        }
        // Glyph quads carry a few pixels of field around the ink.
        const float slack = 60.0f * FontAtlas::kSpread / FontAtlas::kBakeSize + 2.0f;
        switch (r.h) {
            case HAlign::Left:
                EXPECT_NEAR(left, boxX, slack);
                break;
            case HAlign::Centre:
                EXPECT_NEAR((left + right) * 0.5f, boxX + boxW * 0.5f, slack);
                break;
            case HAlign::Right:
                EXPECT_NEAR(right, boxX + boxW, slack);
                break;
        }
        // Torella has no letter reaching below the baseline, so its glyphs end above the foot of
        // the line; the middle and bottom checks allow twice the slack.
        switch (r.v) {
            case VAlign::Top:
                EXPECT_NEAR(top, boxY, slack);
                break;
            case VAlign::Middle:
                EXPECT_NEAR((top + bottom) * 0.5f, boxY + boxH * 0.5f, slack * 2);
                break;
            case VAlign::Bottom:
                EXPECT_NEAR(bottom, boxY + boxH, slack * 2);
                break;
        }
    }
}

TEST(TextLayout, ScalesWithTheFontSize) {
    if (!fontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed";
    // The box is far wider than the word at either size, so neither width is limited by it and 80
    // / 20 gives the ratio of 4.
    const float small = layoutText(font(), "Monteverde", style(20), 0, 0, 5000, 100).width;
    const float big = layoutText(font(), "Monteverde", style(80), 0, 0, 5000, 100).width;
    EXPECT_NEAR(big / small, 4.0f, 0.01f);
    TextStyle bold = style(20);
    bold.face = FontFace::Bold;
    EXPECT_GT(layoutText(font(), "Monteverde", bold, 0, 0, 5000, 100).width, small);
}

}  // namespace castelli
