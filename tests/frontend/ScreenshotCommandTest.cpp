// `castelli screenshot` as a user runs it: the picture of the script's last frame, at the size
// asked, and the exit code of the run (or 2 when the picture cannot be written).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace castelli {
namespace {

// Runs the program through the shell and appends what it prints to output; 2>&1 puts error
// messages there too, so a test can search them. Returns the exit code, or -1 when the pipe cannot
// be opened or the program did not exit normally.
int castelli(const std::string& arguments, std::string& output) {
    const std::string command = std::string(CASTELLI_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    // The output has been read to its end by now, so the program is not left waiting on a full
    // pipe. pclose gives a wait status, from which the exit code has to be extracted.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header, or 0 x 0.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    // The size lies within the first 24 bytes, so a missing or shorter file gives 0 x 0.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), 24)) return {0, 0};
    // Four bytes, highest first: 0, 0, 1, 64 make 256 + 64 = 320.
    const auto word = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(ScreenshotCommand, WritesTheLastFrameAndKeepsTheRunsExitCode) {
    const std::string data = std::string(CASTELLI_TEST_DATA) + "/frontend/";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("castelli-screenshot-command-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case {
        std::string script;
        std::string output;
        std::string size;
        int exitCode;
        std::pair<int, int> picture;  // 0 x 0: none written
    };
    const Case cases[] = {
        {"menu.cst", "menu.png", "320x180", 0, {320, 180}},
        {"menu.cst", "wide.png", "480x216", 0, {480, 216}},
        {"menu-fails.cst", "fails.png", "64x64", 1, {64, 64}},  // still drawn
        {"menu.cst", "no-such-folder/menu.png", "64x64", 2, {0, 0}},
        {"missing.cst", "missing.png", "64x64", 2, {0, 0}},
    };
    for (const Case& c : cases) {
        std::string output;
        const int code =
            castelli("screenshot " + data + c.script + " " + (dir / c.output).string() +
                         " --size " + c.size + " --assets " + CASTELLI_SOURCE_ASSETS,
                     output);
        // Comes before the comparisons, since a machine without a context cannot give the expected
        // pictures.
        if (code != 0 && output.find("no OpenGL") != std::string::npos)
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        EXPECT_EQ(code, c.exitCode) << c.script << " " << c.output << "\n" << output;
        // A file that was not written reads as 0 x 0, which is what the last two cases expect.
        EXPECT_EQ(pngSize(dir / c.output), c.picture) << c.output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace castelli
