// The start-up's baked work (the glyph atlas, the UI pictures) kept between runs in the user's
// cache folder, $XDG_CACHE_HOME/cinque-castelli (else ~/.cache/cinque-castelli).
//
// An entry is a file named after what it holds, with a header: a mark, the key it was made for
// (a hash of its inputs: the font files, the program's build), the length of the payload and
// its checksum. An entry made for another key is made again without a word; a damaged one (cut
// short, changed, not ours) is made again with a log line. Entries are written to a temporary
// file and renamed, so a reader never sees half of one; a cache needs no flush to the disk,
// since a lost entry costs one slower start.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace castelli {

/// The cache folder; empty when neither $XDG_CACHE_HOME nor $HOME says where.
std::filesystem::path bakeCacheDir();
/// Uses `dir` instead from now on (tests); empty goes back to the environment's.
void setBakeCacheDir(const std::filesystem::path& dir);

/// A 64-bit hash of `bytes` following on from `seed` (FNV-1a over words), for keys and sums.
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);
/// A key part that changes with every build of the program: its version and its file's size
/// and time.
std::uint64_t buildKey();

/// The payload stored under `name` for `key`, if there is a whole one.
std::optional<std::string> readBaked(std::string_view name, std::uint64_t key);
/// Stores `payload` under `name` for `key`; a failure costs only a log line.
void writeBaked(std::string_view name, std::uint64_t key, std::string_view payload);

/// Appends and reads plain values for payloads (native byte order: the cache is this machine's).
class BakeWriter {
  public:
    template <class T>
    void put(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void putBytes(std::string_view data) {
        put(std::uint64_t(data.size()));
        bytes.append(data);
    }
    std::string bytes;
};

class BakeReader {
  public:
    explicit BakeReader(std::string_view data) : data_(data) {}
    /// False once anything was asked for beyond the end.
    template <class T>
    bool get(T& value) {
        if (!ok_ || data_.size() - at_ < sizeof(T)) return ok_ = false;
        std::memcpy(&value, data_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool getBytes(std::string& out, std::size_t most);
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == data_.size(); }

  private:
    std::string_view data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace castelli
