// `castelli explore`: a walker that knows only the screen (the map, never the maze grid) finds
// every pad of a 7-letter dungeon by walking with the keys, and says how it went.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "CastelliBinary.h"

namespace castelli {
namespace {

TEST(Explorer, FindsEveryPadOfASevenLetterDungeonByTheMap) {
    // --seed 11 draws a riddle of seven letters for Bisaccia.
    const CommandResult result = runCastelli("explore --castle bisaccia --seed 11");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::regex_search(
        result.output,
        std::regex(R"(^bisaccia: 7 of 7 letters in [0-9]+ s, [0-9]+ of 121 cells seen, OK\n)")))
        << result.output;
}

TEST(Explorer, RefusesACastleThatIsNone) {
    EXPECT_EQ(runCastelli("explore --castle atlantide --seed 1").exitCode, 2);
}

}  // namespace
}  // namespace castelli
