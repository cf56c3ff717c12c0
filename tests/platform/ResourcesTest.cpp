// Where the program finds its assets: the user's choice alone when there is one, else the
// folder beside the program, and the source tree only for a program still in its build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Resources.h"

namespace castelli {
namespace {

namespace fs = std::filesystem;

class AssetsLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("castelli-assets-" + std::to_string(getpid()));
        fs::create_directories(root_ / "usr/bin");
        fs::create_directories(root_ / "usr/share/cinque-castelli/banks");
        if (const char* env = std::getenv("CASTELLI_ASSETS")) saved_ = env;
        unsetenv("CASTELLI_ASSETS");
    }
    void TearDown() override {
        if (!saved_.empty()) setenv("CASTELLI_ASSETS", saved_.c_str(), 1);
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string saved_;
};

TEST_F(AssetsLookupTest, FollowsTheOrderAndNamesEveryFolderTried) {
    const fs::path installed = root_ / "usr/bin/castelli";
    const fs::path beside = root_ / "usr/share/cinque-castelli";

    AssetsLookup lookup = findAssetsDir({}, installed);
    EXPECT_EQ(lookup.found, beside);
    ASSERT_EQ(lookup.tried.size(), 1u) << "an installed program never reads the source tree";
    EXPECT_EQ(lookup.tried[0].origin, "beside the program");

    setenv("CASTELLI_ASSETS", (root_ / "usr").c_str(), 1);
    EXPECT_EQ(findAssetsDir({}, installed).found, root_ / "usr");
    // A folder the user names is the only one tried, even when it does not serve.
    lookup = findAssetsDir(root_ / "missing", installed);
    EXPECT_TRUE(lookup.found.empty());
    ASSERT_EQ(lookup.tried.size(), 1u);
    EXPECT_EQ(lookup.tried[0].origin, "--assets");
    unsetenv("CASTELLI_ASSETS");

    // A program in its build folder falls back on the source tree.
    lookup = findAssetsDir({}, fs::path(CASTELLI_BUILD_DIR) / "castelli");
    ASSERT_EQ(lookup.tried.size(), 2u);
    EXPECT_EQ(lookup.tried[1].origin, "source tree");
    EXPECT_EQ(lookup.found, fs::path(CASTELLI_SOURCE_ASSETS));

    fs::remove_all(beside);
    EXPECT_TRUE(findAssetsDir({}, installed).found.empty());
}

}  // namespace
}  // namespace castelli
