/*
 * Checks image handling in memory and on disk: turning the rows upside down, building the chain of
 * ever smaller images, and writing a PNG. Files are written to the temporary folder under names
 * holding the process id, so runs side by side do not collide.
 */
#include "frontend/Screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace castelli {

TEST(Image, FlipRowsTurnsTheImageUpsideDown) {
    // Odd and even heights both matter: with 3 rows the middle one stays, so 0, 1, 2 becomes 2, 1,
    // 0.
    for (int height : {1, 2, 3, 4}) {
        ImageRGBA image(2, height);
        for (int y = 0; y < height; ++y) image.at(1, y)[0] = std::uint8_t(y);
        flipRows(image);
        for (int y = 0; y < height; ++y) EXPECT_EQ(image.at(1, y)[0], height - 1 - y) << height;
    }
}

TEST(Image, MipChainsHalveDownToOnePixelAveragingLight) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    // Each side is halved rounding down, but not below 1: 3 x 5 gives 1 x 2, then 1 x 1.
    for (const Case& c : {Case{4, 2, {{4, 2}, {2, 1}, {1, 1}}}, Case{1, 1, {{1, 1}}},
                          Case{3, 5, {{3, 5}, {1, 2}, {1, 1}}}}) {
        const MipChain chain = makeMipChain(ImageRGBA(c.width, c.height));
        ASSERT_EQ(chain.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.sizes[i].first);
            EXPECT_EQ(chain[i].height, c.sizes[i].second);
        }
    }
    // Black and white side by side make the grey that gives off half the light, not 128.
    ImageRGBA stripes(2, 2);
    for (int y = 0; y < 2; ++y) {
        std::fill_n(stripes.at(1, y), 4, std::uint8_t(255));
        stripes.at(0, y)[3] = 0;
    }
    const MipChain chain = makeMipChain(stripes);
    ASSERT_EQ(chain.size(), 2u);
    // Half the light is 0.5 in linear terms, which the sRGB curve puts at 0.735, or 188 of 255.
    // Alpha is averaged as it stands, 127.5 rounding to 128, and does not weight the colour, or
    // the transparent black would drop out and leave 255.
    EXPECT_EQ(chain[1].at(0, 0)[0], 188);
    EXPECT_EQ(chain[1].at(0, 0)[3], 128);
    EXPECT_TRUE(makeMipChain(ImageRGBA()).empty());
}

TEST(Screenshot, WritesAPngAndNothingElse) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("castelli-screenshot-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ImageRGBA image(3, 2);
    image.at(2, 1)[0] = 255;
    const std::filesystem::path file = dir / "frame.png";
    ASSERT_TRUE(writePng(file, image));
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // A single entry in the folder means that no temporary file is left beside the picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, RefusesWhatCannotBeWritten) {
    int warnings = 0;
    setLogSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_FALSE(writePng("/nonexistent-folder/frame.png", ImageRGBA(2, 2)));
    EXPECT_FALSE(writePng(std::filesystem::temp_directory_path() /
                              ("castelli-empty-" + std::to_string(getpid()) + ".png"),
                          ImageRGBA()));
    ImageRGBA broken(4, 4);
    // Three entries are too few for 4 x 4 pixels, so the buffer has to be compared with the stated
    // size before it is read.
    broken.pixels.resize(3);
    EXPECT_FALSE(writePng(std::filesystem::temp_directory_path() /
                              ("castelli-broken-" + std::to_string(getpid()) + ".png"),
                          broken));
    setLogSink({});
    EXPECT_EQ(warnings, 3);
}

}  // namespace castelli
