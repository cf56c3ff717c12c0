/*
 * Turns one PlayerData into a byte stream and back. writePlayerData appends the records through
 * the put helpers in a fixed order, and readStream walks the same order through a StreamReader, so
 * a change to one side needs the matching change to the other. The tables of names, kinds and
 * types feed both sides, which keeps them in step. Each reader step returns false on a fault,
 * readStream stops there, and the first message with its byte offset stays in the StreamReader
 * until readPlayerData hands it to the caller.
 */
#include "save/Nrbf.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace castelli {
namespace {

// Record types of the layout.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kBinaryLibrary = 12;

// Member kinds and primitive types.
constexpr std::uint8_t kKindPrimitive = 0;
constexpr std::uint8_t kKindString = 1;
constexpr std::uint8_t kTypeSingle = 11;
constexpr std::uint8_t kTypeInt32 = 8;

// Ids the writer gives out. The reader is not tied to 1, 2 and 3: it takes other positive ids if
// they are distinct and the class record repeats the root and library ids read before it.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kLettersId = 3;

constexpr std::string_view kClassName = "PlayerData";
constexpr std::array<std::string_view, 4> kMemberNames = {"time", "appoggio", "numero", "vite"};
constexpr std::array<std::uint8_t, 4> kMemberKinds = {kKindPrimitive, kKindString, kKindPrimitive,
                                                      kKindPrimitive};
// Holds entries for the primitive members only, so it is shorter than the other tables: 11 for
// time, 8 for numero, 8 for vite and nothing for the string appoggio.
constexpr std::array<std::uint8_t, 3> kPrimitiveTypes = {kTypeSingle, kTypeInt32, kTypeInt32};

// A 7-bit-encoded length takes at most five bytes.
constexpr int kMaxLengthBytes = 5;

// ---- writing ----

void putByte(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

void putUint32(std::string& out, std::uint32_t value) {
    // Shifting puts the low byte first whatever the host's byte order: 300 (0x12C) becomes 2C 01
    // 00 00.
    for (int shift = 0; shift < 32; shift += 8) putByte(out, (value >> shift) & 0xFF);
}

void putInt32(std::string& out, std::int32_t value) {
    // The cast keeps the bits, so -1 goes out as FF FF FF FF and readInt32 gets -1 back.
    putUint32(out, static_cast<std::uint32_t>(value));
}

void putString(std::string& out, std::string_view text) {
    // readString refuses lengths above the int32 maximum, so a longer text could not be read back.
    assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    // Seven bits go into each byte, low group first, with the high bit set while more follow: 300
    // gives AC 02, and lengths up to 127 take a single byte.
    while (length >= 0x80) {
        putByte(out, static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    putByte(out, static_cast<std::uint8_t>(length));
    out.append(text);
}

// ---- reading ----

bool isValidUtf8(std::string_view text) {
    // Decodes one code point per round, with i on its lead byte. For E2 82 AC the lead gives extra
    // 2 and 0x02, and the next two bytes bring codePoint to 0x82 and then 0x20AC. Empty text is
    // valid.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // The bytes left include the lead itself, so they must exceed extra; this also keeps
        // text[i + k] inside the view.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by extra; entry 0 is never used, since ASCII has already moved on. C0 AF decodes
        // to 0x2F, below 0x80, and is refused.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra]) return false;  // over-long form
        if (codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;  // surrogate
        i += extra + 1;
    }
    return true;
}

/// A cursor over the stream that remembers the first fault and where it happened.
class StreamReader {
  public:
    // Keeps a view and not a copy, so the bytes must outlive the reader.
    explicit StreamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Works because fail never stores an empty message.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t position() const { return position_; }
    // Cannot wrap, because the read methods check it before they move position_ forward.
    std::size_t remaining() const { return bytes_.size() - position_; }

    /// Records a fault at the start of the item being read; always returns false.
    bool fail(std::size_t at, std::string what) {
        // Only the first fault is kept, so a later call cannot hide the place where the trouble
        // began.
        if (error_.empty()) error_ = "at byte " + std::to_string(at) + ": " + std::move(what);
        return false;
    }

    bool readByte(std::uint8_t& value, std::string_view what) {
        if (remaining() < 1) return fail(position_, "stream ends before " + std::string(what));
        value = bytes_[position_++];
        return true;
    }

    bool readUint32(std::uint32_t& value, std::string_view what) {
        if (remaining() < 4) return fail(position_, "stream ends inside " + std::string(what));
        value = 0;
        // Each byte is widened to 32 unsigned bits before the shift, low byte first, which mirrors
        // putUint32.
        for (int k = 0; k < 4; ++k) value |= std::uint32_t{bytes_[position_ + k]} << (8 * k);
        position_ += 4;
        return true;
    }

    bool readInt32(std::int32_t& value, std::string_view what) {
        std::uint32_t raw = 0;
        if (!readUint32(raw, what)) return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }

    bool readFloat(float& value, std::string_view what) {
        std::uint32_t raw = 0;
        if (!readUint32(raw, what)) return false;
        // Takes the 32 bits as they are, so NaN and infinity can come through; readStream tests
        // for them.
        value = std::bit_cast<float>(raw);
        return true;
    }

    /// A length-prefixed UTF-8 string; its length is checked against the bytes left
    /// before any memory is taken for it.
    bool readString(std::string& value, std::string_view what) {
        // The faults raised in this method point at the first length byte, not at the place where
        // reading stopped.
        const std::size_t start = position_;
        // Five groups of seven bits reach 35 bits; a 32-bit value would lose the top ones before
        // the range check could see them.
        std::uint64_t length = 0;
        for (int k = 0;; ++k) {
            if (k == kMaxLengthBytes) {
                return fail(start, "length of " + std::string(what) + " takes more than " +
                                       std::to_string(kMaxLengthBytes) + " bytes");
            }
            std::uint8_t part = 0;
            if (!readByte(part, "the length of " + std::string(what))) return false;
            // For AC 02 this adds 0x2C and then 2 << 7, together 300.
            length |= std::uint64_t{part & 0x7Fu} << (7 * k);
            if ((part & 0x80) == 0) break;
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return fail(start, "length " + std::to_string(length) + " of " + std::string(what) +
                                   " is out of range");
        }
        if (length > remaining()) {
            return fail(start, std::string(what) + " claims " + std::to_string(length) +
                                   " bytes, only " + std::to_string(remaining()) + " left");
        }
        const auto* first = reinterpret_cast<const char*>(bytes_.data() + position_);
        std::string_view text(first, static_cast<std::size_t>(length));
        if (!isValidUtf8(text)) return fail(start, std::string(what) + " is not valid UTF-8");
        // The target is written only once the text has passed the checks; after a fault it keeps
        // its old content.
        value.assign(text);
        position_ += static_cast<std::size_t>(length);
        return true;
    }

    bool expectByte(std::uint8_t expected, std::string_view what) {
        const std::size_t at = position_;
        std::uint8_t value = 0;
        if (!readByte(value, what)) return false;
        if (value != expected) {
            return fail(at, std::string(what) + " is " + std::to_string(value) + ", expected " +
                                std::to_string(expected));
        }
        return true;
    }

    bool expectInt32(std::int32_t expected, std::string_view what) {
        const std::size_t at = position_;
        std::int32_t value = 0;
        if (!readInt32(value, what)) return false;
        if (value != expected) {
            return fail(at, std::string(what) + " is " + std::to_string(value) + ", expected " +
                                std::to_string(expected));
        }
        return true;
    }

    bool expectString(std::string_view expected, std::string_view what) {
        const std::size_t at = position_;
        std::string value;
        if (!readString(value, what)) return false;
        if (value != expected) {
            return fail(at, std::string(what) + " is '" + value + "', expected '" +
                                std::string(expected) + "'");
        }
        return true;
    }

    /// An object or library id: positive and none of the ids already given out
    /// (objects and libraries share one numbering).
    bool readId(std::int32_t& value, std::initializer_list<std::int32_t> taken,
                std::string_view what) {
        // With root id 1 and library id 2 taken, a letters id of 2 fails, reported at the first of
        // its four bytes.
        const std::size_t at = position_;
        if (!readInt32(value, what)) return false;
        if (value <= 0) {
            return fail(at,
                        std::string(what) + " " + std::to_string(value) + " is not a positive id");
        }
        for (std::int32_t used : taken) {
            if (value == used) {
                return fail(at,
                            std::string(what) + " " + std::to_string(value) + " is already in use");
            }
        }
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::string error_;
};

/// Reads the whole stream; false with the reader's error on the first fault.
bool readStream(StreamReader& in, PlayerData& out) {
    // Header: the root id names the object the stream is about.
    std::int32_t rootId = 0, headerId = 0;
    if (!in.expectByte(kSerializedStreamHeader, "record type of the header")) return false;
    if (!in.readId(rootId, {}, "root id")) return false;
    if (!in.readInt32(headerId, "header id")) return false;
    if (!in.expectInt32(1, "major version")) return false;
    if (!in.expectInt32(0, "minor version")) return false;

    // Library: any name; its id must be the one the class record refers to.
    std::int32_t libraryId = 0;
    std::string libraryName;
    if (!in.expectByte(kBinaryLibrary, "record type of the library")) return false;
    if (!in.readId(libraryId, {rootId}, "library id")) return false;
    if (!in.readString(libraryName, "library name")) return false;

    // Class with members and types: exactly the four members of PlayerData.
    if (!in.expectByte(kClassWithMembersAndTypes, "record type of the class")) return false;
    // The class record must carry the id announced in the header, which makes it the root object.
    if (!in.expectInt32(rootId, "object id of the class")) return false;
    if (!in.expectString(kClassName, "class name")) return false;
    if (!in.expectInt32(static_cast<std::int32_t>(kMemberNames.size()), "member count")) {
        return false;
    }
    for (std::size_t i = 0; i < kMemberNames.size(); ++i) {
        if (!in.expectString(kMemberNames[i], "name of member " + std::to_string(i + 1))) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kMemberKinds.size(); ++i) {
        if (!in.expectByte(kMemberKinds[i], "kind of member " + std::string(kMemberNames[i]))) {
            return false;
        }
    }
    // Used for the messages only and lined up with kPrimitiveTypes; the string appoggio is left
    // out because it has no type byte.
    const std::array<std::string_view, 3> primitiveMembers = {kMemberNames[0], kMemberNames[2],
                                                              kMemberNames[3]};
    for (std::size_t i = 0; i < kPrimitiveTypes.size(); ++i) {
        if (!in.expectByte(kPrimitiveTypes[i],
                           "primitive type of member " + std::string(primitiveMembers[i]))) {
            return false;
        }
    }
    if (!in.expectInt32(libraryId, "library id of the class")) return false;

    // The values, in member order.
    const std::size_t timeAt = in.position();
    if (!in.readFloat(out.time, "time")) return false;
    // The sign is not judged here; problemWithSave refuses a negative clock.
    if (!std::isfinite(out.time)) return in.fail(timeAt, "time is not a finite number");

    const std::size_t lettersAt = in.position();
    std::uint8_t lettersRecord = 0;
    if (!in.readByte(lettersRecord, "the record of appoggio")) return false;
    if (lettersRecord == kBinaryObjectString) {
        std::int32_t lettersId = 0;
        // The id is checked for clashes and then dropped, as no later record refers to it.
        if (!in.readId(lettersId, {rootId, libraryId}, "object id of appoggio")) return false;
        if (!in.readString(out.appoggio, "appoggio")) return false;
    } else if (lettersRecord == kObjectNull) {
        out.appoggio.clear();
    } else {
        return in.fail(lettersAt, "record type of appoggio is " + std::to_string(lettersRecord) +
                                      ", expected 6 (string) or 10 (null)");
    }

    if (!in.readInt32(out.numero, "numero")) return false;
    if (!in.readInt32(out.vite, "vite")) return false;

    if (!in.expectByte(kMessageEnd, "record type of the end")) return false;
    // The end record must be the last byte; even one extra byte fails the read.
    if (in.remaining() != 0) {
        return in.fail(in.position(),
                       std::to_string(in.remaining()) + " bytes follow the end of the stream");
    }
    return true;
}

}  // namespace

std::string writePlayerData(const PlayerData& data) {
    std::string out;
    // Apart from the library name and the letters, the stream takes 99 bytes while both lengths
    // fit one byte, and at most 4 more for a longer letters length, so 128 covers it without
    // growing the string.
    out.reserve(128 + kPlayerDataLibraryName.size() + data.appoggio.size());

    putByte(out, kSerializedStreamHeader);
    putInt32(out, kRootId);
    putInt32(out, kHeaderId);
    putInt32(out, 1);
    putInt32(out, 0);

    putByte(out, kBinaryLibrary);
    putInt32(out, kLibraryId);
    putString(out, kPlayerDataLibraryName);

    putByte(out, kClassWithMembersAndTypes);
    putInt32(out, kRootId);
    putString(out, kClassName);
    putInt32(out, static_cast<std::int32_t>(kMemberNames.size()));
    for (std::string_view name : kMemberNames) putString(out, name);
    for (std::uint8_t kind : kMemberKinds) putByte(out, kind);
    for (std::uint8_t type : kPrimitiveTypes) putByte(out, type);
    putInt32(out, kLibraryId);

    // Stores the raw bits of the float, so the value read back is exact.
    putUint32(out, std::bit_cast<std::uint32_t>(data.time));
    putByte(out, kBinaryObjectString);  // an empty line is an empty string, never null
    putInt32(out, kLettersId);
    putString(out, data.appoggio);
    putInt32(out, data.numero);
    putInt32(out, data.vite);

    putByte(out, kMessageEnd);
    return out;
}

std::optional<PlayerData> readPlayerData(std::span<const std::uint8_t> bytes, std::string* reason) {
    StreamReader in(bytes);
    // readStream fills this as it goes, so a fault can leave it half filled; it is then dropped,
    // and the caller gets only the reason.
    PlayerData data;
    if (!readStream(in, data)) {
        if (reason) *reason = in.error();
        return std::nullopt;
    }
    if (reason) reason->clear();
    return data;
}

// Views the characters as bytes without copying them; the length comes from the view, so zero
// bytes inside the data do not end it.
std::optional<PlayerData> readPlayerData(std::string_view bytes, std::string* reason) {
    return readPlayerData(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), reason);
}

}  // namespace castelli
