/*
 * Finds a text file by bare name under the assets folder and reads it whole. loadTextResource()
 * chains the two steps: findTextResource() checks the name and probes the folders, then
 * readWholeFile() takes the path as given, with no check of its own. The folder is worked out anew
 * on each lookup, so a change applies from the next call.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace castelli {
namespace {

std::filesystem::path gAssetsDir;

bool isSafeName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // The dot also rules out a name that carries its extension: "intro.xml" is refused,
        // "intro" is accepted.
        if (c == '/' || c == '\\' || c == '.' || c == '\0') return false;
    }
    return true;
}

}  // namespace

void setAssetsDir(const std::filesystem::path& dir) {
    gAssetsDir = dir;
}

std::filesystem::path assetsDir() {
    // An empty path means unset, so setAssetsDir("") brings the fallbacks back.
    if (!gAssetsDir.empty()) return gAssetsDir;
    if (const char* env = std::getenv("CASTELLI_ASSETS"); env && *env) return env;
    return CASTELLI_SOURCE_ASSETS;
}

std::optional<std::filesystem::path> findTextResource(std::string_view name) {
    if (!isSafeName(name)) {
        logWarning("RESOURCES", "refused resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    static const char* const kFolders[] = {"", "banks", "pages", "rooms"};
    static const char* const kExtensions[] = {".xml", ".json", ".txt"};
    const std::filesystem::path root = assetsDir();
    // Folder outranks extension: intro.txt in the root wins over banks/intro.xml.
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
    // An empty file sets failbit on out, not on in, so the result is an empty string rather than
    // nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

std::optional<std::string> loadTextResource(std::string_view name) {
    auto path = findTextResource(name);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

}  // namespace castelli
