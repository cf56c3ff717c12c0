/*
 * Keeps named payloads as files in a cache folder, each behind a header that lets a reader reject
 * what it cannot use. The caller chains hashBytes from buildKey over its inputs to form a key,
 * asks readBaked for that key, and on an empty result does the work again and hands it to
 * writeBaked. Neither function reports an error to the caller: a miss, a damaged entry and a
 * failed write all come down to baking again.
 */
#include "frontend/BakeCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

constexpr char kMark[8] = {'C', 'C', 'B', 'A', 'K', 'E', '0', '1'};
// The mark takes 8 bytes and the key, length and checksum 8 each, 32 in all; readBaked picks them
// out at offsets 8, 16 and 24.
constexpr std::size_t kHeader = sizeof(kMark) + 3 * sizeof(std::uint64_t);
constexpr std::uint64_t kMostBytes = 64u << 20;

std::filesystem::path gDir;

std::filesystem::path entryPath(std::string_view name) {
    const std::filesystem::path dir = bakeCacheDir();
    return dir.empty() ? dir : dir / (std::string(name) + ".bake");
}

}  // namespace

std::filesystem::path bakeCacheDir() {
    if (!gDir.empty()) return gDir;
    // A relative XDG_CACHE_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "cinque-castelli";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "cinque-castelli";
    return {};
}

void setBakeCacheDir(const std::filesystem::path& dir) {
    gDir = dir;
}

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed) {
    // FNV-1a over whole words, then the last bytes: megabytes of atlas in a millisecond or two.
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = seed;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * kPrime;
        // Multiplication carries changes only towards the high bits; this folds them back into the
        // low ones.
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return h;
}

std::uint64_t buildKey() {
    std::uint64_t key = hashBytes(CASTELLI_VERSION);
    struct stat self {};
    if (::stat("/proc/self/exe", &self) == 0) {
        // The colon keeps size 12 with time 34 apart from size 1 with time 234.
        key = hashBytes(std::to_string(self.st_size) + ":" + std::to_string(self.st_mtime), key);
    }
    return key;
}

std::optional<std::string> readBaked(std::string_view name, std::uint64_t key) {
    const std::filesystem::path path = entryPath(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    const auto damaged = [&](std::string_view why) -> std::optional<std::string> {
        std::string line = path.string();
        line.append(" ").append(why).append("; made again");
        logWarning("CACHE", line);
        return std::nullopt;
    };
    // Tested before the file is read, so an oversized file is never loaded into memory.
    if (ec || size < kHeader || size > kHeader + kMostBytes) return damaged("has a wrong size");
    std::optional<std::string> file = readWholeFile(path);
    if (!file || file->size() < kHeader) return damaged("cannot be read");
    if (std::memcmp(file->data(), kMark, sizeof(kMark)) != 0)
        return damaged("is not a cache entry");
    std::uint64_t stored = 0, length = 0, checksum = 0;
    std::memcpy(&stored, file->data() + 8, 8);
    std::memcpy(&length, file->data() + 16, 8);
    std::memcpy(&checksum, file->data() + 24, 8);
    if (stored != key) {
        logDebug("CACHE", path.string() + " is of another build or font; made again");
        return std::nullopt;
    }
    const std::string_view payload = std::string_view(*file).substr(kHeader);
    // The checksum covers the payload alone; the key and length are each compared on their own.
    if (length != payload.size() || checksum != hashBytes(payload)) return damaged("is damaged");
    return std::string(payload);
}

void writeBaked(std::string_view name, std::uint64_t key, std::string_view payload) {
    const std::filesystem::path path = entryPath(name);
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The temporary file sits in the entry's own folder so that the rename stays within one file
    // system, and the process id keeps two running programs from writing the same one.
    const std::filesystem::path temp =
        path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::uint64_t header[3] = {key, payload.size(), hashBytes(payload)};
        out.write(kMark, sizeof(kMark));
        out.write(reinterpret_cast<const char*>(header), sizeof(header));
        out.write(payload.data(), std::streamsize(payload.size()));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    // The stream's block has ended by now, so the file is closed before it is renamed. An error
    // from creating the folder is still in ec and skips this step.
    if (!ec) std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        logDebug("CACHE", "cannot write " + path.string() + "; the next start bakes again");
    }
}

bool BakeReader::getBytes(std::string& out, std::size_t most) {
    std::uint64_t size = 0;
    // at_ never passes the end, so the subtraction cannot wrap. A failure leaves out as it was and
    // makes later reads fail too.
    if (!get(size) || size > most || data_.size() - at_ < size) return ok_ = false;
    out.assign(data_.data() + at_, std::size_t(size));
    at_ += std::size_t(size);
    return true;
}

}  // namespace castelli
