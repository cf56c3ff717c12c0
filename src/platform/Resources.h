// Text resources shipped in assets/ (question banks, page texts, rooms geometry).
//
// A resource is found by its bare name ("ProvaReadingIT"): the loader looks for
// NAME.xml, NAME.json and NAME.txt in the assets folder and its sub-folders banks/, pages/
// and rooms/. Names with path separators or dots are refused, so content can never make
// the loader read outside the assets folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace castelli {

/// Sets the assets folder (`--assets DIR`).
void setAssetsDir(const std::filesystem::path& dir);
/// The assets folder in use: the one set, else the first that serves of findAssetsDir().
std::filesystem::path assetsDir();

/// One folder the assets were looked for in, and why it was a candidate.
struct AssetsCandidate {
    std::filesystem::path dir;
    std::string origin;  ///< "--assets", "$CASTELLI_ASSETS", "beside the program", "source tree"
};

/// The outcome of the assets lookup: the folder that serves (empty when none does) and every
/// folder tried, in order.
struct AssetsLookup {
    std::filesystem::path found;
    std::vector<AssetsCandidate> tried;
};

/// Looks for the assets folder in this order: `chosen` (`--assets DIR`, when not empty), then
/// $CASTELLI_ASSETS, then ../share/cinque-castelli beside `executable`, then the source tree's
/// assets/ when `executable` still lies in the folder it was built in. A folder serves when it
/// is a directory that can be listed; a folder named by the user is the only one tried.
AssetsLookup findAssetsDir(const std::filesystem::path& chosen,
                           const std::filesystem::path& executable);

/// The running program's own file (through /proc/self/exe); empty when it cannot be told.
std::filesystem::path runningExecutable();

/// The file that holds the resource `name`, if it exists.
std::optional<std::filesystem::path> findTextResource(std::string_view name);
/// The whole text of the resource `name`; nothing when it is missing or unreadable.
std::optional<std::string> loadTextResource(std::string_view name);

/// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

/// What a bounded read gave: the text, or why there is none ("is a folder").
struct LimitedRead {
    std::optional<std::string> text;
    std::string problem;
};
/// Reads a regular file of at most `maxBytes` bytes; a folder, a device, a pipe or a larger
/// file is refused without reading past the limit.
LimitedRead readFileWithLimit(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace castelli
