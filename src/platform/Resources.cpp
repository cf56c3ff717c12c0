/*
 * Locates the assets folder and reads text files, either by bare resource name or by path with a
 * size cap. A name passes a character check, then a probe of folder and extension pairs, then a
 * whole-file read. The folder sits in a file-wide variable, filled by the setter or by the lookup
 * on first need. Failures come back as empty values or a problem text.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace castelli {
namespace {

// Empty means not yet known; assetsDir() then runs the lookup.
std::filesystem::path gAssetsDir;

// A NUL is refused too, because the system call would end the path there, before the extension.
bool isSafeName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '.' || c == '\0') return false;
    }
    return true;
}

}  // namespace

void setAssetsDir(const std::filesystem::path& dir) {
    gAssetsDir = dir;
}

std::filesystem::path assetsDir() {
    // A found folder is kept, so later calls skip the lookup; when none served, the variable stays
    // empty and the next call looks again.
    if (gAssetsDir.empty()) gAssetsDir = findAssetsDir({}, runningExecutable()).found;
    return gAssetsDir;
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

AssetsLookup findAssetsDir(const std::filesystem::path& chosen,
                           const std::filesystem::path& executable) {
    AssetsLookup lookup;
    // CASTELLI_ASSETS set to an empty string counts as unset and falls through to the program's
    // own location.
    if (!chosen.empty()) {
        lookup.tried.push_back({chosen, "--assets"});
    } else if (const char* env = std::getenv("CASTELLI_ASSETS"); env && *env) {
        lookup.tried.push_back({env, "$CASTELLI_ASSETS"});
    } else if (!executable.empty()) {
        const std::filesystem::path bin = executable.parent_path();
        lookup.tried.push_back(
            {(bin / ".." / "share" / "cinque-castelli").lexically_normal(), "beside the program"});
        // Only a program that still sits in its build folder may read the source tree: an
        // installed or copied one must not quietly depend on where it was built.
        const auto built = std::filesystem::path(CASTELLI_BUILD_DIR).lexically_normal();
        // With a build folder /b, a program in /b/src gives "src" and one in /b gives ".", so both
        // qualify; one in /usr/bin gives "../usr/bin" and does not.
        const auto relative = bin.lexically_normal().lexically_relative(built);
        if (!relative.empty() && *relative.begin() != "..") {
            lookup.tried.push_back({CASTELLI_SOURCE_ASSETS, "source tree"});
        }
    }
    for (const AssetsCandidate& candidate : lookup.tried) {
        std::error_code ec;
        // Opening the listing is the test: the error code reports a missing, unlistable or
        // non-folder path without throwing.
        std::filesystem::directory_iterator listing(candidate.dir, ec);
        if (!ec) {
            lookup.found = candidate.dir;
            break;
        }
    }
    return lookup;
}

std::optional<std::filesystem::path> findTextResource(std::string_view name) {
    if (!isSafeName(name)) {
        logWarning("RESOURCES", "refused resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    static const char* const kFolders[] = {"", "banks", "pages", "rooms"};
    static const char* const kExtensions[] = {".xml", ".json", ".txt"};
    const std::filesystem::path root = assetsDir();
    // The folder is the outer loop, so X.txt at the root wins over banks/X.xml.
    for (const char* folder : kFolders) {
        for (const char* ext : kExtensions) {
            std::filesystem::path candidate = root / folder / (std::string(name) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

LimitedRead readFileWithLimit(const std::filesystem::path& path, std::size_t maxBytes) {
    LimitedRead read;
    std::error_code ec;
    // The type is settled before opening, since opening a pipe that has no writer would block.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        read.problem = "does not exist";
    } else if (std::filesystem::is_directory(status)) {
        read.problem = "is a folder";
    } else if (!std::filesystem::is_regular_file(status)) {
        read.problem = "is not a regular file";
    } else if (std::ifstream in(path, std::ios::binary); !in) {
        read.problem = "cannot be opened";
    } else {
        // Read one byte past the limit, so a file that grows while it is read is still caught.
        std::string text(maxBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer sets the end and fail bits, which is normal here; only
        // bad means a read error. With maxBytes 10, 10 bytes pass and an 11th is refused.
        if (in.bad()) {
            read.problem = "cannot be read";
        } else if (static_cast<std::size_t>(in.gcount()) > maxBytes) {
            read.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
        } else {
            text.resize(static_cast<std::size_t>(in.gcount()));
            read.text = std::move(text);
        }
    }
    return read;
}

std::optional<std::string> loadTextResource(std::string_view name) {
    auto path = findTextResource(name);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

}  // namespace castelli
