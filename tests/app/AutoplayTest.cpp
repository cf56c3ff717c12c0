// `castelli autoplay` as a user runs it: the bot finishes a castle and reports it, and says why
// when it cannot.
#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "CastelliBinary.h"

#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

using Result = CommandResult;

Result castelli(const std::string& arguments) {
    return runCastelli(arguments);
}

TEST(Autoplay, FinishesBisacciaAndReportsItsTimes) {
    // --seed 1 draws TASSO: five pads and the final question.
    const Result result = castelli("autoplay --castle bisaccia --seed 1");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::regex_search(
        result.output,
        std::regex(R"(^bisaccia: level 1 [0-9.]+ s, total 00:00:[0-9.]+, 6 questions, OK\n)")))
        << result.output;
}

TEST(Autoplay, SaysWhyACastleWasNotFinished) {
    ScratchDataDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string arguments =
        "autoplay --castle bisaccia --seed 1 --data-dir " + dir.path().string();
    ASSERT_EQ(castelli(arguments).exitCode, 0);

    // Finished already: its button at home can no longer be pressed.
    const Result again = castelli(arguments);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.output.find("bisaccia: level 1 -, total -, 0 questions, FAILED: press: "
                                "\"Canvas/Panel/Button\": it is not interactable"),
              std::string::npos)
        << again.output;

    const Result unknown = castelli("autoplay --castle Bisaccia");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("no castle is named 'Bisaccia'"), std::string::npos)
        << unknown.output;
}

}  // namespace
}  // namespace castelli
