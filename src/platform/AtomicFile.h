// Crash-safe file replacement: a reader sees the old content or the new, never a mix.
#pragma once

#include <filesystem>
#include <string_view>

namespace castelli {

/// Writes `bytes` to `path`: a temporary file in the same directory is written and flushed to
/// disk, renamed over the old file, and the directory is flushed. False (old file intact, the
/// temporary removed) on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Removes temporary files that an interrupted writeFileAtomically of `path` left behind.
void removeStaleTemporaries(const std::filesystem::path& path);

/// Suffix of a damaged file kept aside ("preferences.json.bad").
inline constexpr std::string_view kDamagedSuffix = ".bad";

/// Renames a damaged file to its name plus kDamagedSuffix, replacing an older copy (a symbolic
/// link there is removed, not followed), so that the next write does not destroy what is left
/// of it. False, and a warning under `logTag`, if it cannot be moved.
bool moveFileAside(const std::filesystem::path& path, std::string_view logTag);

}  // namespace castelli
