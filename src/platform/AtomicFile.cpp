/*
 * Replaces a file by writing a sibling temporary and renaming it over the target, moves damaged
 * files aside under numbered names, and deletes temporaries left by writers that never finished.
 * The temporary's name ties these together: the per-file cleanup matches the same prefix a write
 * uses, and the folder-wide cleanup parses the process id back out of it. A completed write or
 * move aside ends by running one process-wide hook.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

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

// A single write may accept fewer bytes than offered, so the accepted part is dropped from the
// view and the rest is tried again. Empty input succeeds without a write, which lets an empty file
// be saved.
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
    // A bare file name has an empty parent path, which here means the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok =
        ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync directories
    ::close(fd);
    return ok;
}

}  // namespace

namespace {

void (*gFilesChanged)() = nullptr;

}  // namespace

void setFilesChangedHook(void (*hook)()) {
    gFilesChanged = hook;
}

void filesChanged() {
    if (gFilesChanged) gFilesChanged();
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // Shared by all paths and atomic, so threads saving the same file still get different names.
    // The third write of process 812, to "a.json", uses ".a.json.tmp-812-2".
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = path.parent_path();
    std::string tempName = temporaryPrefix(path);
    tempName.append(std::to_string(::getpid()));
    tempName.push_back('-');
    tempName.append(std::to_string(counter++));
    const std::filesystem::path temp = dir / tempName;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("FILES", "cannot write '" + path.string() + "': " + std::strerror(errno));
        return false;
    }
    // The content must reach the disk before the rename; otherwise a power loss could leave the
    // final name on incomplete data.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The close comes first in the expression so that the descriptor is released even after a
    // failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        logWarning("FILES", "cannot write '" + path.string() + "': " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename has already taken effect, so a failed flush only warns and the result stays true.
    if (!syncDirectory(dir))
        logWarning("FILES", "cannot flush the folder of '" + path.string() + "'");
    filesChanged();
    return true;
}

void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(),
                                           ec);
    if (ec) return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // The process id after the prefix is not checked, so this must not run while `path` is
        // being written.
        if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

std::vector<std::filesystem::path> asideNames(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> names;
    for (int n = 1; n <= kMostAsideCopies; ++n) {
        std::string name = path.filename().string();
        name.append(kDamagedSuffix);
        if (n > 1) name.append("-").append(std::to_string(n));
        names.push_back(path.parent_path() / name);
    }
    return names;
}

bool moveFileAside(const std::filesystem::path& path, std::string_view logTag) {
    std::error_code ec;
    // The first name that is free or holds an older copy; a folder there is the user's and is
    // never touched, nor followed through a symbolic link.
    for (const std::filesystem::path& to : asideNames(path)) {
        const auto status = std::filesystem::symlink_status(to, ec);
        if (std::filesystem::is_directory(status)) continue;
        if (std::filesystem::exists(status)) std::filesystem::remove(to, ec);
        // This call overwrites `ec`, so an error from the removal above does not count by itself;
        // the rename alone decides the result.
        std::filesystem::rename(path, to, ec);
        if (ec) {
            logWarning(logTag, "cannot move '" + path.string() + "' aside: " + ec.message());
            return false;
        }
        filesChanged();
        return true;
    }
    logWarning(logTag, "cannot move '" + path.string() + "' aside: every name for it is a folder");
    return false;
}

void removeStaleTemporariesIn(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // ".NAME.tmp-PID-N": only a writer's own temporary, and only once its writer is gone.
        const std::size_t tmp = name.rfind(".tmp-");
        // The last ".tmp-" is the one that counts, since NAME may contain that text too.
        if (name.empty() || name[0] != '.' || tmp == std::string::npos || tmp == 0) continue;
        const std::string tail = name.substr(tmp + 5);
        const std::size_t dash = tail.find('-');
        // For "812-2" the dash is at 3 and both sides hold digits. At most nine digits are
        // accepted for the process id, which keeps the conversion below in range.
        if (dash == std::string::npos || dash == 0 || dash + 1 == tail.size() ||
            tail.find_first_not_of("0123456789-") != std::string::npos ||
            tail.find('-', dash + 1) != std::string::npos || dash > 9) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(tail.substr(0, dash)));
        // Signal 0 delivers nothing and only probes for the process. Only ESRCH proves it gone; a
        // permission error means it still exists, so its file stays.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (!entry.is_regular_file(ec)) continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace castelli
