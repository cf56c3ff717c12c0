/*
 * Maps a castle and language to a save file in the data folder, and reads, writes, sets aside or
 * deletes that file. Reading goes from cheap checks to costly ones: name, existence, file type,
 * size, then the bytes and their decoding. Its result separates a missing file from a damaged one,
 * because the caller moves only damaged files aside. Reading and writing share one size limit, so
 * a file written here is not refused later for its length.
 */
#include "save/SaveFiles.h"

#include <system_error>

#include "navigation/Castles.h"
#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "save/Nrbf.h"

namespace castelli {
namespace {

constexpr std::string_view kLog = "SAVE";

std::filesystem::path pathOf(std::string_view name) {
    return dataDir() / std::string(name);
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    out.append(text);
    out.push_back('\'');
    return out;
}

}  // namespace

std::optional<std::string> saveFileName(std::string_view sceneName, std::string_view code) {
    const Castle* castle = castleBySceneName(sceneName);
    if (!castle) {
        logWarning(kLog, quoted(sceneName) + " is not a castle: no save file");
        return std::nullopt;
    }
    if (code != kItalian && code != kEnglish) {
        logWarning(kLog, quoted(code) + " is not a language code: no save file");
        return std::nullopt;
    }
    // Built from the castle table's own spelling rather than the caller's text.
    std::string name(castle->sceneName);
    name.append(code);
    name.append(".dat");
    return name;
}

std::vector<std::string> allSaveFileNames() {
    std::vector<std::string> names;
    for (std::string_view code : {kItalian, kEnglish}) {
        // These names must be formed exactly as in saveFileName; otherwise an erase of all
        // progress would leave saves behind.
        for (const Castle& castle : kCastles)
            names.push_back(std::string(castle.sceneName) + std::string(code) + ".dat");
    }
    return names;
}

SaveFileRead readSaveFile(std::string_view name) {
    SaveFileRead read;
    if (!isSafeFileName(name)) {
        read.status = SaveFileStatus::Damaged;
        read.problem = "not a file name";
        return read;
    }
    const std::filesystem::path path = pathOf(name);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and is reported as damaged, not missing.
    const std::filesystem::file_status link = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::exists(link)) return read;

    // Set in advance so that each early return below reports damage; only a complete decode
    // changes it to Ok.
    read.status = SaveFileStatus::Damaged;
    // Only a regular file is opened: a folder, a device or a pipe in its place is no save,
    // and reading a pipe would wait for ever.
    if (!std::filesystem::is_regular_file(path, ec)) {
        read.problem = "not a regular file";
        return read;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory on
    // purpose.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSaveFileBytes) {
        read.problem =
            ec ? "its size cannot be read" : "too large (" + std::to_string(size) + " bytes)";
        return read;
    }
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        read.problem = "it cannot be read";
        return read;
    }
    // Checked again on the bytes actually read, since the file may have grown after its size was
    // taken.
    if (bytes->size() > kMaxSaveFileBytes) {
        read.problem = "too large";
        return read;
    }
    std::optional<PlayerData> data = readPlayerData(*bytes, &read.problem);
    if (!data) return read;
    read.status = SaveFileStatus::Ok;
    read.data = std::move(*data);
    read.problem.clear();
    return read;
}

bool writeSaveFile(std::string_view name, const PlayerData& data) {
    const std::optional<std::filesystem::path> path = dataFilePath(name);
    if (!path) return false;
    // Clears temporary files left for this path before a new write begins.
    removeStaleTemporaries(*path);
    const std::string bytes = writePlayerData(data);
    // A save the reader would refuse as too large would only be thrown away at the next start.
    if (bytes.size() > kMaxSaveFileBytes) {
        std::string message = quoted(name);
        message += " not saved: " + std::to_string(bytes.size()) +
                   " bytes, more than a save file may hold (" + std::to_string(kMaxSaveFileBytes) +
                   "); the old save stays";
        logWarning(kLog, message);
        return false;
    }
    return writeFileAtomically(*path, bytes);
}

bool moveSaveFileAside(std::string_view name) {
    if (!isSafeFileName(name)) return false;
    return moveFileAside(pathOf(name), kLog);
}

void deleteSaveFile(std::string_view name) {
    if (!isSafeFileName(name)) return;
    std::error_code ec;
    // The error_code form does not throw, so a file that is absent or cannot be removed does not
    // stop the rest of the clean-up.
    std::filesystem::remove(pathOf(name), ec);
    // The copies kept aside go too, but never a folder that holds one of their names.
    for (const std::filesystem::path& aside : asideNames(pathOf(name))) {
        // The link itself is examined, not its target, so a link to a folder is removed while a
        // real folder stays.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(aside, ec)))
            std::filesystem::remove(aside, ec);
    }
    removeStaleTemporaries(pathOf(name));
    filesChanged();
}

}  // namespace castelli
