// The save files of dungeon levels in the data directory: one per castle and language, named
// scene name + language code + ".dat" ("morra de sanctisIT.dat"), ten in all.
//
// Names are built only from the castle table and the two language codes, so a hand-edited
// preference can never point a save outside the data directory. Writes go through a flushed
// temporary renamed over the old file, so a crash leaves the old save or the new one. A file
// read back is treated as hostile: anything but a small regular file holding one well-formed
// stream is damaged, and a damaged file is moved aside as NAME.bad for a look later.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "save/PlayerData.h"

namespace castelli {

/// Larger files are not save files (one is well under a hundred bytes).
inline constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;
// A damaged save is renamed to its name followed by kDamagedSuffix (platform/AtomicFile.h).

/// The save file name of castle `sceneName` in language `code`; nothing (and a warning) when
/// the castle is not in the castle table or the code is not "IT" or "EN".
std::optional<std::string> saveFileName(std::string_view sceneName, std::string_view code);
/// The ten save file names, Italian ones first.
std::vector<std::string> allSaveFileNames();

/// How reading a save file went.
enum class SaveFileStatus {
    Missing,  ///< no file of that name
    Ok,       ///< `data` holds the record
    Damaged,  ///< there is something, but not a save: `problem` says what
};

struct SaveFileRead {
    SaveFileStatus status = SaveFileStatus::Missing;
    PlayerData data;
    std::string problem;
};

/// Reads save file `name` of the data directory.
SaveFileRead readSaveFile(std::string_view name);
/// Writes `data` as save file `name`, replacing the old one only once the new one is complete;
/// false (old file intact, a warning) on any failure.
bool writeSaveFile(std::string_view name, const PlayerData& data);
/// Renames save file `name` to `name` + ".bad", replacing an older one; false if that fails.
bool moveSaveFileAside(std::string_view name);
/// Deletes save file `name`, its ".bad" copy and temporaries an interrupted write left; a
/// missing file is no error.
void deleteSaveFile(std::string_view name);

}  // namespace castelli
