// `castelli autoplay` as a user runs it: the bot finishes a castle through the sticks and
// reports it, says why when it cannot, and finds a blocked corridor or a lift that stops short
// in a rooms file, with the spot.
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CastelliBinary.h"

#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

namespace fs = std::filesystem;
using Result = CommandResult;

Result castelli(const std::string& arguments) {
    return runCastelli(arguments);
}

TEST(Autoplay, FinishesBisacciaAndReportsItsFigures) {
    // --seed 1 draws TASSO: five pads, one wrong answer first, one wrong final answer.
    const Result result = castelli("autoplay --castle bisaccia --seed 1");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::regex_search(
        result.output, std::regex(R"(^bisaccia: level 1 [0-9.]+ s, total 00:0[0-9]:[0-9.]+, )"
                                  R"(walked [0-9]+ m, 6 right 2 wrong, 3 keys, [1-9][0-9]* pages, )"
                                  R"(2 rides, OK\n)")))
        << result.output;

    const Result careful = castelli("autoplay --castle bisaccia --seed 1 --mistakes 0");
    EXPECT_NE(careful.output.find(", 6 right 0 wrong, 2 keys,"), std::string::npos)
        << careful.output;
}

TEST(Autoplay, SeedsEndWithASummary) {
    const Result result = castelli("autoplay --castle bisaccia --seeds 4..5 --language EN");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("seed 4 bisaccia: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("seed 5 bisaccia: "), std::string::npos) << result.output;
    EXPECT_TRUE(std::regex_search(result.output,
                                  std::regex(R"(\n2 seeds, 2 castles: 2 finished, 0 failed; )"
                                             R"(median level 1 [0-9.]+ s, median total )")))
        << result.output;
    for (const char* bad : {"5..4", "x", "1..", "1...3"}) {
        const Result refused = castelli(std::string("autoplay --seeds ") + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad;
    }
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
    EXPECT_NE(again.output.find("FAILED: press: \"Canvas/Panel/Button\": it is not interactable"),
              std::string::npos)
        << again.output;

    const Result unknown = castelli("autoplay --castle Bisaccia");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("no castle is named 'Bisaccia'"), std::string::npos)
        << unknown.output;
}

/// The shipped assets in a scratch folder, with Bisaccia's rooms file changed by `change`.
class ChangedRooms {
  public:
    explicit ChangedRooms(const std::function<void(nlohmann::json&)>& change) {
        fs::copy(CASTELLI_SOURCE_ASSETS, dir_.path() / "assets", fs::copy_options::recursive);
        const fs::path file = dir_.path() / "assets" / "rooms" / "bisaccia.json";
        nlohmann::json rooms = nlohmann::json::parse(std::ifstream(file));
        change(rooms);
        std::ofstream(file) << rooms.dump(1);
    }
    std::string assets() const { return (dir_.path() / "assets").string(); }

  private:
    ScratchDataDir dir_;
};

TEST(Autoplay, FindsWhereTheRoomsCannotBeWalked) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* says;
    };
    const Case cases[] = {
        // Rubble across the poets' gallery, which every route but one runs through.
        {"a blocked corridor",
         [](nlohmann::json& rooms) {
             rooms["boxes"].push_back({{"name", "Crollo"},
                                       {"centre", {140, -47.0, 168}},
                                       {"size", {1, 3, 36}},
                                       {"material", "stone"}});
         },
         R"(FAILED: stuck for 20\.00 s at \(13[89]\.[0-9], -47\.6, 1[0-9.]+\) on the way to )"
         R"(.*; last 5 s: \(13[89])"},
        // The tower's lift rises one unit less than its balcony.
        {"a lift that stops short", [](nlohmann::json& rooms) { rooms["lifts"][0]["rise"] = 3; },
         R"(FAILED: stuck for 20\.00 s at \(3[12][0-9]\.[0-9], -49\.[0-9], 15[0-9.]+\) on the )"
         R"(way to stepping off Montacarichi \(318\.0, -53\.5, 155\.0\) onto Balconata )"
         R"(\(the deck stops at y -50\.3[0-9], Balconata's floor is at y -49\.35)"},
    };
    for (const Case& c : cases) {
        const ChangedRooms rooms(c.change);
        const Result result =
            castelli("autoplay --castle bisaccia --seed 1 --assets " + rooms.assets());
        EXPECT_EQ(result.exitCode, 1) << c.what << ": " << result.output;
        EXPECT_TRUE(std::regex_search(result.output, std::regex(c.says)))
            << c.what << ": " << result.output;
    }
}

}  // namespace
}  // namespace castelli
