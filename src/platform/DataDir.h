// The application's data directory and the names of the files kept in it.
//
// The directory is the one set with setDataDir (`--data-dir`), else
// $XDG_DATA_HOME/cinque-castelli, else ~/.local/share/cinque-castelli; it is created on demand.
// Files inside it are named by plain file names: no separators, no "..", no NUL, so content
// can never make the game write outside the directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace castelli {

/// Uses `dir` as the data directory from now on (empty: back to the default).
void setDataDir(const std::filesystem::path& dir);
/// The data directory in use (not created).
std::filesystem::path dataDir();
/// Creates the data directory if needed; false (with a warning) if that fails.
bool ensureDataDir();
/// Whether `name` may name a file in the data directory.
bool isSafeFileName(std::string_view name);
/// The path of file `name` in the data directory (created on demand); nothing for an unsafe
/// name or a directory that cannot be made.
std::optional<std::filesystem::path> dataFilePath(std::string_view name);
/// Whether file `name` exists in the data directory.
bool dataFileExists(std::string_view name);
/// Deletes file `name` from the data directory; false if it was not there or not removable.
bool deleteDataFile(std::string_view name);

}  // namespace castelli
