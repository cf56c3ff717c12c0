// The level-1 scripts that need banks of their own (tests/data/level1/*.cst): each is run as
// `castelli run FILE --assets tests/data/level1 --seed 1`, as CTest runs tests/scripts/.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CastelliBinary.h"

namespace castelli {
namespace {

// Turns each .cst script in the data folder into a test of its own, which runs the castelli binary
// on it and expects exit code 0. The names are collected from the folder, so a script added there
// needs no change here.
const std::string kData = CASTELLI_TEST_DATA "/level1";

std::vector<std::string> scripts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kData)) {
        if (entry.path().extension() == ".cst") names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

class Level1Script : public ::testing::TestWithParam<std::string> {};

TEST_P(Level1Script, Passes) {
    const CommandResult run =
        runCastelli("run '" + kData + "/" + GetParam() + "' --assets '" + kData + "' --seed 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(FixtureBanks, Level1Script, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Drops the four characters of ".cst". Test names may hold only
                             // letters, digits and underscores, so "a-b.cst" becomes "a_b".
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace castelli
