// Crash-safe file replacement: a reader sees the old content or the new, never a mix.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace castelli {

/// Writes `bytes` to `path`: a temporary file in the same directory is written and flushed to
/// disk, renamed over the old file, and the directory is flushed. False (old file intact, the
/// temporary removed) on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Removes temporary files that an interrupted writeFileAtomically of `path` left behind.
void removeStaleTemporaries(const std::filesystem::path& path);

/// Removes what killed writers left in `dir`: files ".NAME.tmp-PID-N" whose process is gone.
/// For the start of the game, when no other writer of ours can be at work.
void removeStaleTemporariesIn(const std::filesystem::path& dir);

/// Sets a function to run after every change to the data directory's files (a write, a move
/// aside, a removal); null for none, the default. The web page copies the directory into the
/// browser's storage there.
void setFilesChangedHook(void (*hook)());
/// Runs the hook set with setFilesChangedHook, if any.
void filesChanged();

/// Suffix of a damaged file kept aside ("preferences.json.bad").
inline constexpr std::string_view kDamagedSuffix = ".bad";
/// How many names a damaged file may be kept aside under: NAME.bad, NAME.bad-2 ...
inline constexpr int kMostAsideCopies = 20;

/// The names a damaged copy of `path` may be kept under, in the order they are tried.
std::vector<std::filesystem::path> asideNames(const std::filesystem::path& path);

/// Renames a damaged file to its name plus kDamagedSuffix, replacing an older copy (a symbolic
/// link there is removed, not followed), so that the next write does not destroy what is left
/// of it. A folder of that name is never touched: NAME.bad-2, NAME.bad-3 ... are tried instead.
/// False, and a warning under `logTag`, if it cannot be moved.
bool moveFileAside(const std::filesystem::path& path, std::string_view logTag);

}  // namespace castelli
