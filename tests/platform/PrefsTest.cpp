// The preference store and the files of the data directory: defaults, persistence, damaged
// files, and a writer killed at any moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory of its own, named after the process id and the test, so runs
// side by side do not touch one another's files. Warnings are collected in warnings_ and lines of
// other levels are dropped, which lets a test count exactly what the store complained about.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("castelli-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id and test name may have left; a stale
        // preferences.json would upset the tests that expect an empty store.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink holds a bare pointer to this fixture, so it is replaced before the fixture goes
        // away. The data directory is a global setting and would otherwise still name the
        // directory removed below.
        setLogSink({});
        setDataDir({});
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "preferences.json"; }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Binary mode and the string's own length carry null bytes through
    // unchanged.
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }

    fs::path dir_;
    std::vector<std::string> warnings_;
};

TEST_F(TempDir, AbsentKeysReadEmptyAndValuesSurviveARestart) {
    {
        Prefs p(file());
        EXPECT_EQ(p.getString("Lingua"), "");
        EXPECT_EQ(p.getInt("Load"), 0);
        EXPECT_FALSE(p.hasKey("Lingua"));
        p.setString("Lingua", "IT");
        p.setString("Livello 1 sant'angelo dei lombardi", "Complete");
        p.setInt("Load", 1);
        p.setInt("Lingua2", -7);
    }
    Prefs again(file());
    EXPECT_EQ(again.getString("Lingua"), "IT");
    EXPECT_EQ(again.getString("Livello 1 sant'angelo dei lombardi"), "Complete");
    EXPECT_EQ(again.getInt("Load"), 1);
    EXPECT_EQ(again.getInt("Lingua2"), -7);
    EXPECT_EQ(again.getInt("Lingua"), 0) << "a string key reads 0 as an integer";
    again.deleteAll();
    again.setString("Lingua", "EN");
    // Opened while the previous store is still alive, so deleteAll and setString have to reach the
    // file at once and not when the store is destroyed.
    Prefs third(file());
    EXPECT_FALSE(third.hasKey("Load"));
    EXPECT_EQ(third.getString("Lingua"), "EN");
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(TempDir, ADamagedFileReadsEmptyAndIsKeptAside) {
    // The explicit length of 10 keeps the null byte inside the fourth text, which would otherwise
    // end after two bytes. The last text is well-formed JSON and is refused for its size alone:
    // its value already has kMaxFileBytes letters before the braces and keys are counted.
    const std::string cases[] = {
        "{\"strings\": {\"Lingua\": \"IT\"",  // cut short
        "[1, 2, 3]",                          // not an object
        "{\"strings\": []}",
        std::string("\xff\xfe\x00garbage", 10),
        "{\"strings\": {\"x\": \"" + std::string(Prefs::kMaxFileBytes, 'a') + "\"}}",  // too big
    };
    const fs::path aside = dir_ / "preferences.json.bad";
    for (const std::string& text : cases) {
        write(text);
        warnings_.clear();
        Prefs p(file());
        // The first text names Lingua before it breaks off, so this also shows that nothing is
        // salvaged from a file that fails to parse.
        EXPECT_FALSE(p.hasKey("Lingua")) << text.substr(0, 40);
        EXPECT_EQ(warnings_.size(), 1u) << text.substr(0, 40);
        // The damaged bytes are kept, replacing an older copy, and the game goes on with a
        // sound file of its own.
        EXPECT_EQ(readWholeFile(aside), text) << text.substr(0, 40);
        p.setString("Lingua", "IT");
        EXPECT_EQ(Prefs(file()).getString("Lingua"), "IT");
    }
}

// The writer never writes a file that the reader would refuse as too big: the value that
// would take it past the limit is refused, once, and the store and its file stay as they were.
TEST_F(TempDir, AValueThatWouldPassTheFileLimitIsRefusedAndTheOldOneStays) {
    Prefs p(file());
    p.setString("Lingua", "IT");
    p.setString("Livello 1 bisaccia", "Complete");
    p.flush();
    const auto before = readWholeFile(file());
    warnings_.clear();
    p.setString("Lingua", std::string(Prefs::kMaxFileBytes, 'x'));
    p.setInt(std::string(Prefs::kMaxFileBytes, 'k'), 1);
    EXPECT_EQ(warnings_.size(), 2u);
    EXPECT_EQ(p.getString("Lingua"), "IT");
    EXPECT_FALSE(p.hasKey(std::string(Prefs::kMaxFileBytes, 'k')));
    p.flush();
    EXPECT_EQ(readWholeFile(file()), before);
    // Just under the limit is stored, and reads back after a restart.
    const std::string large(Prefs::kMaxFileBytes / 2, 'y');
    p.setString("note", large);
    Prefs again(file());
    EXPECT_EQ(again.getString("note"), large);
    EXPECT_EQ(again.getString("Livello 1 bisaccia"), "Complete");
    EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(TempDir, AnEntryOfTheWrongKindIsLeftOutAndTheOthersKept) {
    // Four entries are wrong in different ways: a number among the strings, a string among the
    // integers, a fraction, and 99999999999, which is above the 32-bit maximum of 2147483647.
    write(
        "{\"strings\": {\"Lingua\": 5, \"bisaccia\": \"Finito\"},"
        " \"ints\": {\"Load\": \"1\", \"A\": 1.5, \"B\": 99999999999, \"Vite\": 2}}");
    Prefs p(file());
    EXPECT_EQ(p.getString("bisaccia"), "Finito");
    EXPECT_EQ(p.getInt("Vite"), 2);
    for (const char* key : {"Lingua", "Load", "A", "B"}) EXPECT_FALSE(p.hasKey(key)) << key;
    // One warning names all the dropped keys together. The assertion stops the test here because
    // the loop below indexes the first warning.
    ASSERT_EQ(warnings_.size(), 1u);
    for (const char* key : {"'Lingua'", "'Load'", "'A'", "'B'"})
        EXPECT_NE(warnings_[0].find(key), std::string::npos) << key;
    EXPECT_FALSE(fs::exists(dir_ / "preferences.json.bad"));
}

TEST_F(TempDir, WriterKilledMidWriteLeavesOldOrNewContent) {
    // The child rewrites the store in a loop, alternating two big versions; the parent kills it
    // at arbitrary moments. Every time, the file must parse and hold one whole version.
    const std::string big(20000, 'x');
    const int kills = 25;
    for (int round = 0; round < kills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Prefs p(file());
            // The loop has no exit, so the child never returns into the test framework; only the
            // kill ends it. The payload is set before n, so even the first complete file has the
            // key that the parent looks up.
            for (int i = 0;; ++i) {
                p.setString("payload", std::string(i % 2 ? "odd" : "even") + big);
                p.setInt("n", i);
            }
        }
        // The delay runs from 500 microseconds to 500 + 997 * 12 = 12464, so the kills land at
        // different points of the write cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 997 * (round % 13)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and keeps it from staying
        // behind as a zombie.
        int status = 0;
        ::waitpid(child, &status, 0);
        auto text = readWholeFile(file());
        if (!text) continue;  // killed before the first rename
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "round " << round;
        const std::string payload = doc["strings"]["payload"].get<std::string>();
        EXPECT_TRUE(payload == "even" + big || payload == "odd" + big) << "round " << round;
        Prefs reader(file());
        EXPECT_EQ(reader.getString("payload"), payload);
    }
    // A child records warnings in its own copy of the fixture, so this covers just the stores
    // opened by the parent.
    EXPECT_TRUE(warnings_.empty());
    // Temporaries of killed writers are cleared when the store is next opened.
    Prefs cleaner(file());
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename(), "preferences.json");
    }
}

TEST_F(TempDir, ABurstOfChangesReachesTheDiskAsTheNewestStore) {
    Prefs p(file());
    for (int i = 0; i <= 500; ++i) p.setInt("n", i);
    p.setString("Lingua", "EN");
    p.flush();
    const auto doc = nlohmann::json::parse(readWholeFile(file()).value_or(""), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["ints"]["n"], 500);
    EXPECT_EQ(doc["strings"]["Lingua"], "EN");
    // Another store opened on the file meanwhile sees every change made before it.
    p.setInt("n", 501);
    EXPECT_EQ(Prefs(file()).getInt("n"), 501);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(TempDir, AWriteThatFailsIsLoggedAndTheValuesStay) {
    Prefs p(dir_ / "missing" / "preferences.json");
    p.setString("Lingua", "EN");
    p.flush();
    ASSERT_FALSE(warnings_.empty());
    EXPECT_NE(warnings_.back().find("not saved"), std::string::npos);
    EXPECT_EQ(p.getString("Lingua"), "EN");
}

TEST_F(TempDir, SigtermWritesThePreferencesOutBeforeTheRunEnds) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setDataDir(dir_);
        Engine engine;
        catchTermination(true);
        engine.prefs().setString("payload", std::string(200000, 'x'));
        ::raise(SIGTERM);
        engine.runFrame(Engine::kHeadlessFrame);
        std::_Exit(0);  // not reached: the frame ends the process
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(Prefs(file()).getString("payload").size(), 200000u);
}

TEST_F(TempDir, AtomicWriteFailsCleanlyAndKeepsTheOldFile) {
    ASSERT_TRUE(writeFileAtomically(file(), "old"));
    // The parent directory does not exist and the writer does not create it. The failure gives
    // false and the single warning counted below.
    EXPECT_FALSE(writeFileAtomically(dir_ / "missing" / "f.txt", "new"));
    EXPECT_EQ(readWholeFile(file()), "old");
    EXPECT_EQ(warnings_.size(), 1u);
}

// A folder the user keeps under the damaged copy's name is never deleted: the copy takes the
// next free name, and the erase of a save leaves the folder too.
TEST_F(TempDir, MovingAsideNeverDeletesAFolder) {
    fs::create_directory(dir_ / "preferences.json.bad");
    std::ofstream(dir_ / "preferences.json.bad" / "mine.txt") << "keep";
    write("not json");
    Prefs p(file());
    EXPECT_EQ(readWholeFile(dir_ / "preferences.json.bad" / "mine.txt"), "keep");
    EXPECT_EQ(readWholeFile(dir_ / "preferences.json.bad-2"), "not json");
    // The next damaged file replaces that older copy, and the folder stays.
    write("[]");
    Prefs again(file());
    EXPECT_EQ(readWholeFile(dir_ / "preferences.json.bad-2"), "[]");
    EXPECT_TRUE(fs::is_directory(dir_ / "preferences.json.bad"));
}

// What killed writers left is cleaned when the game starts, but a live process's temporary is
// left alone, and so are files that only look alike.
TEST_F(TempDir, LeftoverTemporariesAreCleanedAtStartUp) {
    setDataDir(dir_);
    const char* const gone[] = {".preferences.json.tmp-999999999-0",
                                ".bisacciaIT.dat.tmp-999999999-12"};
    const char* const kept[] = {".bisacciaIT.dat.tmp-1-0", "bisacciaIT.dat", ".notes.tmp-x-1",
                                ".tmp-999999999-0"};
    for (const char* name : gone) std::ofstream(dir_ / name) << "half";
    for (const char* name : kept) std::ofstream(dir_ / name) << "keep";
    { Engine engine; }
    for (const char* name : gone) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

// With a file-size limit, a write past it is a failed write with a message, not the end of the
// program (the signal the kernel sends for it is ignored).
TEST_F(TempDir, AWritePastTheFileSizeLimitFailsWithAMessage) {
    const fs::path script = dir_ / "pref.cst";
    std::ofstream(script) << "pref Lingua IT\nexpect pref Lingua IT\n";
    const std::string command = "ulimit -f 0; exec " + std::string(CASTELLI_BINARY) + " run " +
                                script.string() + " --data-dir " + (dir_ / "data").string() +
                                " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("File too large"), std::string::npos) << output;
}

TEST_F(TempDir, DataFileNamesStayInsideTheDataDirectory) {
    setDataDir(dir_ / "data");
    struct Case {
        const char* name;
        bool safe;
    };
    // Spaces and apostrophes are fine, since scene names become file names. Both kinds of slash
    // are refused on every platform, as are the two dot names and the empty name.
    const Case cases[] = {
        {"sant'angelo dei lombardiEN.dat", true},
        {"morra de sanctisIT.dat", true},
        {"../escape", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {".", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name;
    // Setting the directory and checking names leave the disk alone; asking for a path is what
    // creates the directory.
    EXPECT_FALSE(fs::exists(dir_ / "data"));
    auto path = dataFilePath("sant'angelo dei lombardiEN.dat");
    ASSERT_TRUE(path);
    EXPECT_TRUE(fs::is_directory(dir_ / "data")) << "created on demand";
    EXPECT_EQ(path->parent_path(), dir_ / "data");
    EXPECT_FALSE(dataFilePath("../x"));
    std::ofstream(*path) << "x";
    EXPECT_TRUE(dataFileExists("sant'angelo dei lombardiEN.dat"));
    EXPECT_TRUE(deleteDataFile("sant'angelo dei lombardiEN.dat"));
    EXPECT_FALSE(dataFileExists("sant'angelo dei lombardiEN.dat"));
}

}  // namespace
}  // namespace castelli
