/*
 * Checks writePlayerData and readPlayerData against a save layout spelled out byte by byte. Writer
 * output is compared with hand-made streams and read back, and the reader is then fed streams from
 * a builder whose defaults form a valid record, so a case changes just the pieces it is about.
 * Accepted cases name the record they should give, refused ones a fragment of the reason. Cut-off
 * streams and an oversized length claim have tests of their own. The last test compares the fuzz
 * seed files on disk with writer output and, when an environment variable asks for it, rewrites
 * them first.
 */
#include "save/Nrbf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace castelli {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;

// Takes ints so that values such as 0xFF need no cast at the call. Growing the string one char at
// a time keeps zero bytes, which building it from a C string would cut at.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

PlayerData record(float time, std::string appoggio, std::int32_t numero, std::int32_t vite) {
    return PlayerData{time, std::move(appoggio), numero, vite};
}

TEST(Nrbf, ASaveIsTheLayoutByteForByte) {
    // Written out by hand from the layout, not from the writer.
    const std::string header = bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // One record type byte and four 32-bit integers: 1 + 4 * 4 = 17.
    ASSERT_EQ(header.size(), 17u);
    // Record type 12, library id 2 in four bytes with the low byte first, then the name behind its
    // length, 69.
    const std::string library =
        bytes({0x0C, 0x02, 0x00, 0x00, 0x00, 69}) +
        "CinqueCastelli, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Each name follows its own length. After the names come one kind byte per member (1 for the
    // string, 0 for the numbers), then a primitive type for the three numbers alone, and last the
    // library id 2 again, which ties the class to the library record.
    const std::string classRecord =
        bytes({0x05, 0x01, 0x00, 0x00, 0x00, 10}) + "PlayerData" + bytes({4, 0, 0, 0}) +
        bytes({4}) + "time" + bytes({8}) + "appoggio" + bytes({6}) + "numero" + bytes({4}) +
        "vite" + bytes({0, 1, 0, 0}) + bytes({11, 8, 8}) + bytes({0x02, 0x00, 0x00, 0x00});
    const std::string end = bytes({0x0B});

    // Header, library, class and end are the same for each record, so a case holds just the bytes
    // between the class record and the end.
    struct Case {
        PlayerData data;
        std::string values;
    };
    // In the first case 12.5f is 0x41480000 and is stored low byte first as 00 00 48 41. The
    // letters follow as a record of type 6 with id 3 and length 8, then the two integers.
    const std::vector<Case> cases = {
        {record(12.5f, "LA------", 2, 1),
         bytes({0x00, 0x00, 0x48, 0x41}) + bytes({0x06, 0x03, 0x00, 0x00, 0x00, 8}) + "LA------" +
             bytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00})},
        // A fresh record; the empty letters line is a string record of length 0, never null.
        {record(0.0f, "", 0, 0),
         bytes({0, 0, 0, 0, 0x06, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        // 130 bytes take two length bytes, low seven bits first; numero -1 is all ones.
        {record(-0.0f, std::string(130, '-'), -1, 3),
         bytes({0x00, 0x00, 0x00, 0x80, 0x06, 0x03, 0, 0, 0, 0x82, 0x01}) + std::string(130, '-') +
             bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0, 0, 0})},
        // The length counts UTF-8 bytes, not characters.
        {record(1.0f, "\u00c8-", 0, 0), bytes({0x00, 0x00, 0x80, 0x3F, 0x06, 0x03, 0, 0, 0, 3, 0xC3,
                                               0x88, '-',  0,    0,    0,    0,    0, 0, 0, 0})},
    };
    // Both directions are tested on the same record: the exact bytes first, then that reading them
    // gives the record back.
    for (const Case& c : cases) {
        const std::string written = writePlayerData(c.data);
        EXPECT_EQ(written, header + library + classRecord + c.values + end) << c.data.appoggio;
        std::string reason;
        std::optional<PlayerData> read = readPlayerData(written, &reason);
        ASSERT_TRUE(read) << reason;
        EXPECT_EQ(*read, c.data);
        // Negative zero equals zero in a float comparison, so a lost sign would show here and not
        // in the comparison of the times.
        EXPECT_EQ(std::signbit(read->time), std::signbit(c.data.time));
    }
}

/// A stream composed piece by piece, each piece open to a change.
struct Stream {
    // The defaults from here on form a stream the reader accepts. The fields are written as they
    // stand, without being checked against each other, so a case can make them disagree.
    int headerType = 0;
    // rootId has to match classId; a case that changes one of them alone is meant to be refused.
    // The integers here are in declaration order, not stream order: build() writes rootId,
    // headerId, major, minor.
    std::int32_t rootId = 1, headerId = -1, major = 1, minor = 0;
    int libraryType = 12;
    std::int32_t libraryId = 2;
    // Differs from the name the writer uses, so each accepted stream also shows that the reader
    // does not insist on that name.
    std::string libraryName = "Altro.Modulo, Version=2.4.0.0, Culture=it-IT, PublicKeyToken=0f1e";
    int classType = 5;
    std::int32_t classId = 1;
    std::string className = "PlayerData";
    // Kept apart from members.size(), so a case can claim 5 members while four names follow.
    std::int32_t memberCount = 4;
    std::vector<std::string> members = {"time", "appoggio", "numero", "vite"};
    // One byte per member, in the order of `members`: 1 marks the string, 0 a primitive.
    std::string kinds = bytes({0, 1, 0, 0});
    // Primitive members only, so the indexes differ from those of `members`: 0 is time, 1 is
    // numero, 2 is vite.
    std::string types = bytes({11, 8, 8});
    std::int32_t classLibraryId = 2;
    float time = 12.5f;
    // With 6 the id, length and text follow; with another value build() writes this byte alone.
    int lettersType = 6;
    std::int32_t lettersId = 3;
    std::string lettersLength;  // empty: the length of `letters`, minimally encoded
    std::string letters = "LA------";
    std::int32_t numero = 2, vite = 1;
    int endType = 11;
    // Goes after the end record, where a well-formed stream has nothing.
    std::string trailing;

    // Low byte first. The cast to unsigned keeps the shifts free of sign bits: -1 becomes FF FF FF
    // FF and 258 becomes 02 01 00 00.
    static std::string i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        return bytes({int(u & 0xFF), int(u >> 8 & 0xFF), int(u >> 16 & 0xFF), int(u >> 24)});
    }
    // Seven bits per byte, lowest first, with the top bit set while more follow. The cast to char
    // drops what lies above eight bits, so n needs no mask. For 130 the loop writes 0x82 and
    // leaves 1, giving 82 01; for 0 the loop is skipped and a single 00 is written.
    static std::string length(std::size_t n) {
        std::string out;
        for (; n >= 0x80; n >>= 7) out.push_back(static_cast<char>(n | 0x80));
        out.push_back(static_cast<char>(n));
        return out;
    }
    static std::string text(const std::string& s) { return length(s.size()) + s; }

    // The order of the pieces is the layout itself, as nothing in the stream but the record types
    // marks where a piece starts.
    std::string build() const {
        std::string out = bytes({headerType}) + i32(rootId) + i32(headerId) + i32(major) +
                          i32(minor) + bytes({libraryType}) + i32(libraryId) + text(libraryName) +
                          bytes({classType}) + i32(classId) + text(className) + i32(memberCount);
        for (const std::string& m : members) out += text(m);
        // bit_cast takes the float's bits unchanged, so NaN and infinity can be put into a stream
        // too.
        out += kinds + types + i32(classLibraryId) + i32(std::bit_cast<std::int32_t>(time));
        out += bytes({lettersType});
        // A null record (10) stands for the letters with its type byte alone, and the numbers
        // follow at once.
        if (lettersType == 6) {
            out += i32(lettersId) +
                   (lettersLength.empty() ? length(letters.size()) : lettersLength) + letters;
        }
        return out + i32(numero) + i32(vite) + bytes({endType}) + trailing;
    }
};

TEST(Nrbf, ReadsOtherWritersOfTheLayout) {
    // `change` edits a fresh default stream; `expected` is what the reader must make of the
    // result.
    struct Case {
        const char* what;
        std::function<void(Stream&)> change;
        PlayerData expected;
    };
    const Case cases[] = {
        {"another library name", [](Stream&) {}, {12.5f, "LA------", 2, 1}},
        {"an empty library name",
         [](Stream& s) { s.libraryName.clear(); },
         {12.5f, "LA------", 2, 1}},
        {"other ids, used consistently",
         [](Stream& s) {
             // Root and class move together, as do the two library ids. With the class at 7, id 1
             // is free for the letters.
             s.rootId = s.classId = 7;
             s.libraryId = s.classLibraryId = 40;
             s.lettersId = 1;
             s.headerId = 0;
         },
         {12.5f, "LA------", 2, 1}},
        {"a null record for the letters line",
         [](Stream& s) { s.lettersType = 10; },
         {12.5f, "", 2, 1}},
        {"a length in more bytes than needed",
         [](Stream& s) {
             // 0x88 gives 8 and asks for more, 0x80 adds 0 and asks for more, 0x00 ends: still 8,
             // the length of the default letters, in three bytes where one would do.
             s.lettersLength = bytes({0x88, 0x80, 0x00});
         },
         {12.5f, "LA------", 2, 1}},
        {"letters beyond ASCII",
         [](Stream& s) { s.letters = "\u00c0\u20ac\U0001F600-"; },
         {12.5f, "\u00c0\u20ac\U0001F600-", 2, 1}},
    };
    for (const Case& c : cases) {
        Stream stream;
        c.change(stream);
        std::string reason;
        std::optional<PlayerData> read = readPlayerData(stream.build(), &reason);
        ASSERT_TRUE(read) << c.what << ": " << reason;
        EXPECT_EQ(*read, c.expected) << c.what;
        // A successful read must leave the reason untouched.
        EXPECT_TRUE(reason.empty());
    }
}

TEST(Nrbf, RefusesEveryTruncation) {
    const std::string whole = writePlayerData({12.5f, "LA------", 2, 1});
    // Runs from the empty stream up to one byte short of the whole, so cuts fall inside records as
    // well as between them.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string reason;
        EXPECT_FALSE(readPlayerData(std::string_view(whole).substr(0, size), &reason)) << size;
        // A cut inside a text can be reported as a length that claims more than is left, other
        // cuts as the end of the stream; either wording passes.
        EXPECT_THAT(reason, AnyOf(HasSubstr("stream ends"), HasSubstr("left"))) << size;
    }
}

TEST(Nrbf, RefusesDamagedStreams) {
    struct Case {
        const char* what;
        std::function<void(Stream&)> change;
        const char* reason;
    };
    // Where a case changes two ids at once, as in "root id not positive", it keeps them
    // consistent, so that the refusal comes from the value and not from a mismatch. Members are
    // counted from 1 in the reasons, so members[1] is "member 2".
    const Case cases[] = {
        {"header record type", [](Stream& s) { s.headerType = 1; }, "record type of the header"},
        {"major version", [](Stream& s) { s.major = 2; }, "major version is 2"},
        {"minor version", [](Stream& s) { s.minor = 1; }, "minor version is 1"},
        {"root id not positive", [](Stream& s) { s.rootId = s.classId = 0; }, "root id 0"},
        {"library record type", [](Stream& s) { s.libraryType = 13; },
         "record type of the library"},
        {"library id equal to the root", [](Stream& s) { s.libraryId = s.classLibraryId = 1; },
         "already in use"},
        {"class record type (class with members only)", [](Stream& s) { s.classType = 4; },
         "record type of the class is 4"},
        {"class object id not the root", [](Stream& s) { s.classId = 5; },
         "object id of the class"},
        {"class name case", [](Stream& s) { s.className = "Playerdata"; }, "class name"},
        {"class name qualified", [](Stream& s) { s.className = "Castelli.PlayerData"; },
         "class name"},
        {"member count", [](Stream& s) { s.memberCount = 5; }, "member count is 5"},
        {"member name", [](Stream& s) { s.members[1] = "apoggio"; }, "name of member 2"},
        {"member order", [](Stream& s) { std::swap(s.members[2], s.members[3]); },
         "name of member 3"},
        {"member kind", [](Stream& s) { s.kinds[1] = 0; }, "kind of member appoggio"},
        {"member kind of a number", [](Stream& s) { s.kinds[3] = 1; }, "kind of member vite"},
        {"primitive type of time (double)", [](Stream& s) { s.types[0] = 6; },
         "primitive type of member time"},
        {"primitive type of numero (int64)", [](Stream& s) { s.types[1] = 9; },
         "primitive type of member numero"},
        {"library id of the class", [](Stream& s) { s.classLibraryId = 3; },
         "library id of the class"},
        {"time not a number", [](Stream& s) { s.time = std::numeric_limits<float>::quiet_NaN(); },
         "finite"},
        {"time infinite", [](Stream& s) { s.time = std::numeric_limits<float>::infinity(); },
         "finite"},
        {"letters record type (member reference)", [](Stream& s) { s.lettersType = 9; },
         "record type of appoggio is 9"},
        {"letters id equal to the class", [](Stream& s) { s.lettersId = 1; }, "already in use"},
        {"letters id equal to the library", [](Stream& s) { s.lettersId = 2; }, "already in use"},
        {"letters length beyond the stream", [](Stream& s) { s.lettersLength = bytes({100}); },
         "claims 100 bytes"},
        {"huge 7-bit length",
         [](Stream& s) {
             // Four bytes of seven ones fill bits 0 to 27 and 0x07 fills bits 28 to 30: 2^31 - 1,
             // the largest value a signed 32-bit length can hold. It is in range, so it must be
             // refused for exceeding the stream.
             s.lettersLength = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         },
         "claims 2147483647 bytes"},
        {"7-bit length beyond 31 bits",
         [](Stream& s) {
             // 0x0F sets bit 31 as well, so the value no longer fits a signed 32-bit integer.
             s.lettersLength = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
         },
         "out of range"},
        {"6-byte 7-bit length",
         [](Stream& s) {
             // The value would be 0; the refusal is for the fifth byte still asking for another.
             s.lettersLength = bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00});
         },
         "more than 5 bytes"},
        {"letters not UTF-8", [](Stream& s) { s.letters = "LA\xC0\x80----"; }, "not valid UTF-8"},
        {"letters with a lone surrogate", [](Stream& s) { s.letters = "\xED\xA0\x80"; },
         "not valid UTF-8"},
        {"end record type", [](Stream& s) { s.endType = 10; }, "record type of the end"},
        {"a byte after the end", [](Stream& s) { s.trailing = bytes({0}); },
         "1 bytes follow the end"},
        {"a second stream after the end", [](Stream& s) { s.trailing = writePlayerData({}); },
         "follow the end"},
    };
    for (const Case& c : cases) {
        Stream stream;
        c.change(stream);
        std::string reason;
        EXPECT_FALSE(readPlayerData(stream.build(), &reason)) << c.what;
        EXPECT_THAT(reason, HasSubstr(c.reason)) << c.what;
        // Each refusal must also say where in the stream it happened.
        EXPECT_THAT(reason, HasSubstr("at byte ")) << c.what;
    }
}

TEST(Nrbf, ALengthIsCheckedBeforeAnythingIsTaken) {
    // Only the header and a library record claiming a name of 2^31-1 bytes.
    Stream stream;
    // The 17 header bytes, the library's type byte and its 4-byte id make 22, so the cut falls
    // just before the name's length. The claim that replaces the rest has nothing behind it.
    std::string claim = stream.build().substr(0, 22) + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
    std::string reason;
    EXPECT_FALSE(readPlayerData(claim, &reason));
    // The position given is where the length starts, not where it ends at byte 27.
    EXPECT_THAT(reason, HasSubstr("at byte 22: library name claims 2147483647 bytes, only 0 left"));
}

// The fuzz target's seed files are writer output; set CASTELLI_WRITE_FUZZ_SEEDS=1 and run this
// test to make them again after a change of the layout.
TEST(Nrbf, FuzzSeedsAreWriterOutput) {
    const std::filesystem::path dir =
        std::filesystem::path(CASTELLI_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "nrbf_reader";
    struct Seed {
        const char* file;
        PlayerData data;
    };
    // The last seed has 2 bytes for the accented letter and 140 dashes, 142 in all, so its length
    // takes two bytes (8E 01).
    const Seed seeds[] = {
        {"fresh.dat", {}},
        {"resumed.dat", {12.5f, "LA------", 2, 1}},
        {"long.dat", {3601.25f, "\u00c8" + std::string(140, '-'), 7, 3}},
    };
    const char* regenerate = std::getenv("CASTELLI_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : seeds) {
        const std::string expected = writePlayerData(seed.data);
        // getenv gives null for an unset variable, and a string_view must not be made from null,
        // so the pointer is tested first.
        if (regenerate && std::string_view(regenerate) == "1") {
            std::filesystem::create_directories(dir);
            // The temporary stream closes at the end of this statement, so the bytes are on file
            // before the comparison below, which also runs after a rewrite.
            std::ofstream(dir / seed.file, std::ios::binary) << expected;
        }
        EXPECT_EQ(readWholeFile(dir / seed.file), expected) << seed.file;
    }
}

}  // namespace
}  // namespace castelli
