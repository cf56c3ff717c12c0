// Text resources shipped in assets/ (question banks, page texts, rooms geometry).
//
// A resource is found by its bare name ("ProvaReadingIT"): the loader looks for
// NAME.xml, NAME.json and NAME.txt in the assets folder and its sub-folders banks/, pages/
// and rooms/. Names with path separators or dots are refused, so content can never make
// the loader read outside the assets folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace castelli {

/// Sets the assets folder (`--assets DIR`).
void setAssetsDir(const std::filesystem::path& dir);
/// The assets folder in use: the one set, else $CASTELLI_ASSETS, else the source tree's assets/.
std::filesystem::path assetsDir();

/// The file that holds the resource `name`, if it exists.
std::optional<std::filesystem::path> findTextResource(std::string_view name);
/// The whole text of the resource `name`; nothing when it is missing or unreadable.
std::optional<std::string> loadTextResource(std::string_view name);

/// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace castelli
