/*
 * Works out which directory holds the game's files and turns plain file names into paths inside
 * it. The directory is resolved afresh on each call, so a later setDataDir takes effect at once.
 * The functions that take a file name check it with isSafeFileName before touching the disk.
 * dataFilePath goes through ensureDataDir and so may create the directory, while the existence
 * test and the deletion only look at what is there.
 */
#include "platform/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace castelli {
namespace {

std::filesystem::path gDataDir;

}  // namespace

void setDataDir(const std::filesystem::path& dir) {
    gDataDir = dir;
}

std::filesystem::path dataDir() {
    if (!gDataDir.empty()) return gDataDir;
    // Only an absolute path is accepted; an unset, empty or relative value falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "cinque-castelli";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "cinque-castelli";
    }
    return std::filesystem::path(".cinque-castelli");
}

bool ensureDataDir() {
    const std::filesystem::path dir = dataDir();
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        logWarning("FILES", "cannot create the data directory '" + dir.string() + "'");
        return false;
    }
    return true;
}

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return name != ".";
}

std::optional<std::filesystem::path> dataFilePath(std::string_view name) {
    if (!isSafeFileName(name)) {
        logWarning("FILES", "refused file name '" + std::string(name) + "'");
        return std::nullopt;
    }
    if (!ensureDataDir()) return std::nullopt;
    return dataDir() / std::string(name);
}

bool dataFileExists(std::string_view name) {
    if (!isSafeFileName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(dataDir() / std::string(name), ec);
}

bool deleteDataFile(std::string_view name) {
    if (!isSafeFileName(name)) return false;
    std::error_code ec;
    // remove returns false for a file that was not there, so filesChanged is called only after a
    // real deletion.
    const bool removed = std::filesystem::remove(dataDir() / std::string(name), ec) && !ec;
    if (removed) filesChanged();
    return removed;
}

}  // namespace castelli
