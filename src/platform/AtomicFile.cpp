/*
 * Replaces a file by filling a uniquely named temporary beside it and renaming that into place,
 * and has helpers that clear leftover temporaries and set a damaged file aside. The writer and the
 * cleanup share one prefix function because they must agree on the names.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/Log.h"

namespace castelli {
namespace {

// Temporaries are named ".NAME.tmp-PID-N" beside the file, so each writer has its own.
std::string temporaryPrefix(const std::filesystem::path& path) {
    std::string prefix(".");
    prefix.append(path.filename().string());
    prefix.append(".tmp-");
    return prefix;
}

// write() may take only part of the data: if it accepts 6 of 10 bytes, the loop goes on with the
// other 4. An interrupted call is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok =
        ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync directories
    ::close(fd);
    return ok;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = path.parent_path();
    std::string tempName = temporaryPrefix(path);
    tempName.append(std::to_string(::getpid()));
    tempName.push_back('-');
    tempName.append(std::to_string(counter++));
    // Staying in the target's directory keeps both names on one file system, which rename() needs.
    const std::filesystem::path temp = dir / tempName;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("FILES", "cannot write '" + path.string() + "': " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when writing failed; its own error also counts as
    // failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        logWarning("FILES", "cannot write '" + path.string() + "': " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is already in place here, so a failed flush only warns and the result stays
    // true.
    if (!syncDirectory(dir))
        logWarning("FILES", "cannot flush the folder of '" + path.string() + "'");
    return true;
}

// Matches the temporaries of every process and number, so call it only while nobody is writing
// this path.
void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(),
                                           ec);
    if (ec) return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

bool moveFileAside(const std::filesystem::path& path, std::string_view logTag) {
    std::filesystem::path to = path;
    to += std::string(kDamagedSuffix);
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link with no target is found and removed.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)))
        std::filesystem::remove_all(to, ec);
    std::filesystem::rename(path, to, ec);
    if (ec) {
        logWarning(logTag, "cannot move '" + path.string() + "' aside: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace castelli
