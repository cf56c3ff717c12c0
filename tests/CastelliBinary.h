// Runs the castelli program of this build as a user would, for the tests of its commands.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace castelli {

/// What a run of the program gave back.
struct CommandResult {
    int exitCode = -1;   ///< -1 when it did not exit normally (or could not start)
    std::string output;  ///< stdout and stderr together
};

/// Runs `castelli ARGUMENTS` (a shell command line) and collects its exit code and output.
inline CommandResult runCastelli(const std::string& arguments) {
    const std::string command = std::string(CASTELLI_BINARY) + " " + arguments + " 2>&1";
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace castelli
