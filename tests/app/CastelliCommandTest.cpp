// The castelli command as a user runs it: exit codes and the lines it prints.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CastelliBinary.h"

#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

using Result = CommandResult;

// Each test starts the built program through a shell and judges it by its exit code and by text in
// its combined stdout and stderr. The first walks a table of command lines, one fresh process per
// row; the second chains runs over one data directory, so their order matters. The codes expected
// are 0 for success, 1 when a script ran on but an expectation failed, and 2 for bad usage or a
// script error.
Result castelli(const std::string& arguments) {
    return runCastelli(arguments);
}

std::string fixture(const std::string& name) {
    return std::string(CASTELLI_TEST_DATA) + "/script/" + name;
}

TEST(CastelliCommand, ExitCodesAndMessages) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string shows;
    };
    // The program starts its messages with the script path as it was given, so the rows below
    // build both the command and the expected text from these same strings.
    const std::string stops = fixture("stops-at-bad-press.cst");
    const std::string goesOn = fixture("failures-go-on.cst");
    const std::string syntax = fixture("syntax-errors.cst");
    const Case cases[] = {
        {"--version", 0, "castelli "},
        {"--help", 0, "run"},
        {"run --help", 0, "SCRIPT"},
        {"fly", 2, "fly"},
        {"run", 2, "SCRIPT"},
        {"run /nonexistent/x.cst", 2, "/nonexistent/x.cst: cannot read the script"},
        {"run " + std::string(CASTELLI_TEST_DATA), 2, "cannot read the script: it is a folder"},
        {"run /dev/zero", 2, "/dev/zero: cannot read the script: it is not a regular file"},
        {"play --size 0x720", 2, "WIDTHxHEIGHT"},
        {"play --size big", 2, "WIDTHxHEIGHT"},
        {"run " + goesOn + " --size 800x600", 2, "--size and --fullscreen are for play"},
        {"autoplay --language FR", 2, "--language: FR not in {IT,EN}"},
        // a failed expectation is reported and the run goes on; a script error ends it
        {"run " + stops, 2,
         stops + ":2: expected text \"5\" at \"Canvas/Panel/Conteggio\", found text \"0\""},
        {"run " + stops, 2, stops + ":3: press: \"Canvas/Panel/Bloccato\": it is not interactable"},
        {"run " + goesOn, 1, goesOn + ":2: expected scene \"Home\", found scene \"Prova Motore\""},
        {"run " + goesOn, 1, goesOn + ":4: expected pref \"Lingua\" \"EN\", found \"\""},
        {"run " + goesOn, 1, goesOn + ":6: expected \"Canvas/Panel\" missing, found it active"},
        // syntax errors are all reported before anything runs
        {"run " + syntax, 2, syntax + ":3: unknown command 'jump'"},
        {"run " + syntax, 2, syntax + ":4: expect text takes 2 arguments, found 1"},
        {"run " + syntax, 2, syntax + ":5: unterminated quote"},
    };
    for (const Case& c : cases) {
        const Result result = castelli(c.arguments);
        // A run that ended abnormally comes back as -1, which no row expects, so a crash fails
        // here even if the right text was printed first.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(c.shows), std::string::npos)
            << c.arguments << " should show: " << c.shows << "\n"
            << result.output;
    }
    EXPECT_EQ(castelli("run " + stops).output.find(":4:"), std::string::npos)
        << "nothing runs after a script error";
    EXPECT_EQ(castelli("run " + goesOn).output.find(":3:"), std::string::npos)
        << "an expectation that holds prints nothing";
}

TEST(CastelliCommand, ScriptsUseAFreshDataDirectoryUnlessOneIsNamed) {
    ScratchDataDir dir;
    // An empty path would leave --data-dir without its value, so the test stops here.
    ASSERT_FALSE(dir.path().empty());
    const std::string named = " --data-dir " + dir.path().string();

    // This run fills the directory that the next named run reads, so it has to come first.
    EXPECT_EQ(castelli("run " + fixture("keeps-data-dir.cst") + named).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.json"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "partita.dat"));

    // the same directory again: what the first run wrote is still there
    EXPECT_EQ(castelli("run " + fixture("reads-data-dir.cst") + named).exitCode, 0);
    // no directory named: a fresh one, empty
    EXPECT_EQ(castelli("run " + fixture("reads-data-dir.cst")).exitCode, 1);
}

}  // namespace
}  // namespace castelli
