// The save files in the data directory: their names, writing them so that a crash never
// leaves half a file, and reading back whatever is found under a save's name.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/script/ScriptRunner.h"
#include "save/Nrbf.h"
#include "save/SaveFiles.h"

namespace castelli {
namespace {

namespace fs = std::filesystem;

// Exercises the save file functions directly, with no engine, on a scratch directory. The fixture
// points the process-wide data directory at it and gathers warnings, and undoes both at the end.
// Tests plant raw bytes or odd kinds of file under a save's name, call the function in question
// and often compare the whole directory listing, so a stray temporary shows as clearly as a wrong
// result. The last test forks writers that share the directory but not the memory, and kills them
// in the middle of their work.
class SaveFilesTest : public ::testing::Test {
  protected:
    SaveFilesTest() {
        setDataDir(dir_.path());
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.append(line).append("\n");
        });
    }
    ~SaveFilesTest() override {
        // Both settings are global and lean on this object, the sink through its captured pointer
        // and the path through dir_, so they are cleared before the members go.
        setLogSink({});
        setDataDir({});
    }
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    /// Names in the data directory, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files.
    ScratchDataDir dir_;
    std::string warnings_;
};

TEST_F(SaveFilesTest, NamesComeOnlyFromTheCastleTableAndTheTwoLanguages) {
    struct Case {
        std::string castle;
        std::string code;
        std::optional<std::string> name;
    };
    // Both parts must match exactly, and a refused pair gives no name at all, not a corrected one:
    // "it" is not raised to "IT". That keeps separators and ".." out of the paths built from these
    // names.
    const Case cases[] = {
        {"bisaccia", "IT", "bisacciaIT.dat"},
        {"morra de sanctis", "IT", "morra de sanctisIT.dat"},
        {"sant'angelo dei lombardi", "EN", "sant'angelo dei lombardiEN.dat"},
        {"torella dei lombardi", "EN", "torella dei lombardiEN.dat"},
        {"bisaccia", "it", std::nullopt},
        {"bisaccia", "XX", std::nullopt},
        {"bisaccia", "", std::nullopt},
        {"bisaccia", "/../../x", std::nullopt},
        {"", "IT", std::nullopt},
        {"Bisaccia", "IT", std::nullopt},
        {"../../.bashrc", "IT", std::nullopt},
        {"/tmp/bisaccia", "IT", std::nullopt},
        {"morradesanctis", "IT", std::nullopt},  // a bank tag, not a scene name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.castle + " / " + c.code);
        EXPECT_EQ(saveFileName(c.castle, c.code), c.name);
    }
    const std::vector<std::string> all = allSaveFileNames();
    // Five castles in two languages make ten names.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front(), "bisacciaIT.dat");
    EXPECT_EQ(all.back(), "torella dei lombardiEN.dat");
}

TEST_F(SaveFilesTest, WritesOneStreamAndReadsItBack) {
    const PlayerData data{83.5f, "LA--", 2, 1};
    ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", data));
    // The file is the stream and nothing more, with no header or trailer of its own.
    EXPECT_EQ(readWholeFile(file("bisacciaIT.dat")), writePlayerData(data));
    const SaveFileRead read = readSaveFile("bisacciaIT.dat");
    EXPECT_EQ(read.status, SaveFileStatus::Ok);
    EXPECT_EQ(read.data, data);

    // A second save replaces the first and leaves nothing else behind.
    const PlayerData later{90.0f, "LAL-", 2, 1};
    ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", later));
    EXPECT_EQ(readSaveFile("bisacciaIT.dat").data, later);
    EXPECT_EQ(listing(), std::vector<std::string>{"bisacciaIT.dat"});

    // A name never written is Missing, not Damaged, so a castle without a save is not mistaken for
    // a broken one.
    EXPECT_EQ(readSaveFile("monteverdeIT.dat").status, SaveFileStatus::Missing);
}

TEST_F(SaveFilesTest, AnythingButASmallWellFormedStreamIsDamaged) {
    const std::string good = writePlayerData({1.0f, "", 0, 3});
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // The special files are here because plainly opening them would go wrong: a pipe with no
    // writer blocks the reader, and /dev/zero never ends. A dangling link is Damaged and not
    // Missing, since something does hold the name.
    const Case cases[] = {
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary); }},
        {"text", [](const fs::path& p) { std::ofstream(p) << "not a save\n"; }},
        {"cut short",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << good.substr(0, 40); }},
        {"trailing bytes",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << good << "x"; }},
        {"too large",
         [&](const fs::path& p) {
             // One byte past the limit, the smallest size that is too large.
             std::ofstream(p, std::ios::binary) << std::string(kMaxSaveFileBytes + 1, '\0');
         }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/x", p); }},
        // Last: a folder kept aside is never replaced by a later copy.
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(file("bisacciaIT.dat"));
        const SaveFileRead read = readSaveFile("bisacciaIT.dat");
        EXPECT_EQ(read.status, SaveFileStatus::Damaged);
        EXPECT_FALSE(read.problem.empty());

        // Moved aside whole, replacing the copy of the case before.
        EXPECT_TRUE(moveSaveFileAside("bisacciaIT.dat"));
        // The save's name must be free again for the next case too: mkfifo and create_symlink fail
        // on a name that is taken.
        EXPECT_EQ(listing(), std::vector<std::string>{"bisacciaIT.dat.bad"});
        EXPECT_EQ(readSaveFile("bisacciaIT.dat").status, SaveFileStatus::Missing);
    }
}

TEST_F(SaveFilesTest, AFailedWriteKeepsWhatWasThere) {
    // A folder (with something in it) holds the save's name: the new file cannot replace it.
    fs::create_directory(file("bisacciaIT.dat"));
    writeBytes("bisacciaIT.dat/keep", "x");
    EXPECT_FALSE(writeSaveFile("bisacciaIT.dat", {1.0f, "", 0, 3}));
    EXPECT_TRUE(fs::exists(file("bisacciaIT.dat/keep")));
    EXPECT_EQ(listing(), std::vector<std::string>{"bisacciaIT.dat"});  // no temporary left
    EXPECT_NE(warnings_.find("bisacciaIT.dat"), std::string::npos);

    // A data directory that cannot be made.
    writeBytes("plain", "x");
    // A plain file stands where a parent folder is needed, so the directory cannot be made even by
    // root, whom permissions alone would not stop.
    setDataDir(file("plain") / "sub");
    EXPECT_FALSE(writeSaveFile("bisacciaIT.dat", {1.0f, "", 0, 3}));
}

TEST_F(SaveFilesTest, ASaveTheReaderWouldRefuseIsNotWritten) {
    const PlayerData first{1.0f, "L---", 0, 3};
    ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", first));
    // The letters alone fill the whole limit and the stream adds bytes around them, so it must be
    // too large. Were it written, it would replace a good save with one that reads as damaged.
    EXPECT_FALSE(
        writeSaveFile("bisacciaIT.dat", {2.0f, std::string(kMaxSaveFileBytes, 'A'), 0, 3}));
    EXPECT_NE(warnings_.find("not saved"), std::string::npos) << warnings_;
    const SaveFileRead read = readSaveFile("bisacciaIT.dat");
    ASSERT_EQ(read.status, SaveFileStatus::Ok) << read.problem;
    EXPECT_EQ(read.data, first);
}

TEST_F(SaveFilesTest, DeletingRemovesTheCopyAsideAndLeftoversToo) {
    ASSERT_TRUE(writeSaveFile("bisacciaEN.dat", {1.0f, "", 0, 3}));
    writeBytes("bisacciaEN.dat.bad", "old");
    writeBytes("bisacciaEN.dat.bad-3", "older");
    fs::create_directory(file("bisacciaIT.dat.bad"));  // the user's: it stays
    // A temporary carries the save's name after a leading dot, which lets the delete tie it to
    // bisacciaEN.dat.
    writeBytes(".bisacciaEN.dat.tmp-1234-0", "half");
    writeBytes("monteverdeEN.dat", "other");
    deleteSaveFile("bisacciaEN.dat");
    deleteSaveFile("bisacciaIT.dat");  // missing: no error
    // The other castle's save shares only the language and stays.
    EXPECT_EQ(listing(), (std::vector<std::string>{"bisacciaIT.dat.bad", "monteverdeEN.dat"}));
}

// A writer killed at any moment of a save leaves the old save or the new one, never a mix.
TEST_F(SaveFilesTest, AKilledWriterLeavesTheOldSaveOrTheNew) {
    const PlayerData first{10.0f, "L---", 0, 3};
    // Clock, letters and hearts all differ from the first save, so a mix of the two would equal
    // neither.
    const PlayerData second{2000.25f, "LAL-", 0, 2};
    ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", first));
    // A fixed seed repeats the same delays on each run, though where a kill lands still depends on
    // scheduling.
    std::mt19937 draw(7);
    int sawFirst = 0;
    int sawSecond = 0;
    for (int round = 0; round < 150; ++round) {
        // The child inherits the data directory setting, so it writes the very file that the
        // parent reads.
        const pid_t child = ::fork();
        // Must come before the kill: a failed fork gives -1, and kill with -1 signals every
        // process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never runs on into the parent's checks or the
            // fixture's cleanup. It starts with the second save, as i is 0, and then alternates.
            for (unsigned i = 0;; ++i) writeSaveFile("bisacciaIT.dat", i % 2 ? first : second);
        }
        // A wait of 0 to 2999 microseconds lets the kill fall before the first write, within one
        // or between two.
        std::this_thread::sleep_for(std::chrono::microseconds(draw() % 3000));
        ::kill(child, SIGKILL);
        // waitpid returns once the child is dead, so no writer is active during the read, and no
        // zombies pile up over 150 rounds.
        int status = 0;
        ::waitpid(child, &status, 0);

        const SaveFileRead read = readSaveFile("bisacciaIT.dat");
        // Missing would mean the old save was removed before the new one was in place; Damaged
        // would mean half a file under the save's name.
        ASSERT_EQ(read.status, SaveFileStatus::Ok) << "round " << round << ": " << read.problem;
        ASSERT_TRUE(read.data == first || read.data == second) << "round " << round;
        (read.data == first ? sawFirst : sawSecond)++;
    }
    // The next save clears what the killed writers left behind.
    ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", first));
    EXPECT_EQ(listing(), std::vector<std::string>{"bisacciaIT.dat"});
    EXPECT_GT(sawFirst + sawSecond, 0);
}

}  // namespace
}  // namespace castelli
