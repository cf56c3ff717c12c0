// The cache of baked start-up work: entries that come back whole, entries of another build or
// font made again quietly, damaged ones made again with a log line; and the glyph atlas and the
// pictures the same from the cache as baked.
#include "frontend/BakeCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/Font.h"
#include "frontend/Pictures.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

namespace fs = std::filesystem;

// Points the bake cache at a directory of its own and collects logged warnings, so a test can
// judge a read both by what comes back and by how many warnings it caused. One test works on raw
// entries with readBaked and writeBaked; the other goes through FontAtlas and PictureAtlas, whose
// first load fills the entries that later loads use. Both damage entries directly on disk between
// reads.
class BakeCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests running in parallel out of each other's directory;
        // the removal below clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() /
               ("castelli-bake-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        setBakeCacheDir(dir_);
        // The sink holds `this`, so it must be replaced before the fixture goes away. The line is
        // copied into a string because the view need not outlive the call.
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        setLogSink({});
        setBakeCacheDir({});
        fs::remove_all(dir_);
    }
    fs::path entry(const char* name) const { return dir_ / (std::string(name) + ".bake"); }
    void overwrite(const char* name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the next read. Streaming a std::string also writes its zero bytes.
        std::ofstream(entry(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir_;
    std::vector<std::string> warnings_;
};

TEST_F(BakeCacheTest, AnEntryComesBackOnlyWholeAndForItsKey) {
    EXPECT_FALSE(readBaked("glyphs", 7));  // none yet
    // The explicit length, 5 + 1 + 5 = 11, keeps the zero byte and what follows it; without it the
    // string would end at "atlas".
    writeBaked("glyphs", 7, std::string("atlas\0bytes", 11));
    EXPECT_EQ(readBaked("glyphs", 7), std::string("atlas\0bytes", 11));
    EXPECT_FALSE(readBaked("glyphs", 8));  // another build: made again without a word
    EXPECT_TRUE(warnings_.empty());

    const std::string whole = readWholeFile(entry("glyphs")).value();
    std::string flipped = whole;
    // One changed bit with the size left alone can only be noticed by checking the content, unlike
    // the entry cut one byte short.
    flipped.back() ^= 0x20;
    const std::string damaged[] = {whole.substr(0, whole.size() - 1), flipped,
                                   "not a cache entry at all, but long enough",
                                   std::string(whole.size(), '\0'), ""};
    for (const std::string& bytes : damaged) {
        overwrite("glyphs", bytes);
        // Cleared for each case, so that the count below is exactly one warning per damaged entry.
        warnings_.clear();
        EXPECT_FALSE(readBaked("glyphs", 7)) << bytes.size();
        EXPECT_EQ(warnings_.size(), 1u) << bytes.size();
    }
    for (const auto& file : fs::directory_iterator(dir_))
        EXPECT_EQ(file.path().extension(), ".bake");  // no temporary left behind
}

TEST_F(BakeCacheTest, TheGlyphAtlasAndThePicturesAreTheSameFromTheCache) {
    if (!fs::exists(FontFiles{}.regular) || !fs::exists(FontFiles{}.bold))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // SetUp left the directory empty, so this load has no entry to read and serves as the
    // reference for the later ones.
    FontAtlas baked;
    ASSERT_TRUE(baked.load());
    PictureAtlas painted;
    painted.build();
    ASSERT_TRUE(fs::exists(entry("glyphs")));
    ASSERT_TRUE(fs::exists(entry("pictures")));

    // Pixels are compared in full, the metrics by sample: two plain letters, the euro sign, an
    // accented letter and one kerning pair.
    const auto sameFont = [&](const FontAtlas& other) {
        EXPECT_EQ(other.atlas().pixels, baked.atlas().pixels);
        for (char32_t c : {U'A', U'g', U'\u20AC', U'\u00E0'}) {
            const Glyph& a = baked.glyph(FontFace::Bold, c);
            const Glyph& b = other.glyph(FontFace::Bold, c);
            EXPECT_EQ(a.u0, b.u0);
            EXPECT_EQ(a.y1, b.y1);
            EXPECT_EQ(a.advance, b.advance);
        }
        EXPECT_EQ(other.kerning(FontFace::Regular, U'A', U'V'),
                  baked.kerning(FontFace::Regular, U'A', U'V'));
    };
    FontAtlas cached;
    ASSERT_TRUE(cached.load());
    sameFont(cached);
    PictureAtlas again;
    again.build();
    EXPECT_EQ(again.image().pixels, painted.image().pixels);
    for (const std::string& name : painted.names())
        EXPECT_EQ(again.find(name)->u1, painted.find(name)->u1) << name;
    EXPECT_TRUE(warnings_.empty());

    // A damaged entry is baked again, and the cache mended for the next start.
    std::string bytes = readWholeFile(entry("glyphs")).value();
    // XOR with a nonzero mask changes the byte whatever its value was, so the entry is sure to
    // differ.
    bytes[bytes.size() / 2] ^= 0x55;
    overwrite("glyphs", bytes);
    FontAtlas rebaked;
    ASSERT_TRUE(rebaked.load());
    EXPECT_EQ(warnings_.size(), 1u);
    sameFont(rebaked);
    warnings_.clear();
    FontAtlas mended;
    ASSERT_TRUE(mended.load());
    // Had the load before this one not rewritten the entry, the damaged bytes would still be there
    // and would warn again.
    EXPECT_TRUE(warnings_.empty());
}

}  // namespace
}  // namespace castelli
