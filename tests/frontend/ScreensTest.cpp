// The screens of docs/screens (the scripts that scripts/screenshots draws), played headless in
// both languages: each script still plays through, and every label shown fits its box and the
// screen, so no text spills over what lies around it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "frontend/Font.h"
#include "frontend/SceneCapture.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

const std::string kScreens = CASTELLI_TEST_DATA "/../../docs/screens/scripts/";

class ScreensTest : public ::testing::TestWithParam<const char*> {
  protected:
    void TearDown() override {
        setDataDir({});
        setAssetsDir({});
    }
};

void check(const std::string& script, unsigned long seed, const char* language) {
    SCOPED_TRACE(language);
    static FontAtlas font;
    if (!font.loaded()) {
        ASSERT_TRUE(font.load());
    }
    ScratchDataDir data;
    setDataDir(data.path());
    setAssetsDir(CASTELLI_SOURCE_ASSETS);
    Random::seedAll(std::uint32_t(seed));
    Engine engine;
    std::ostringstream quiet;
    ScriptRunOptions options;
    options.out = &quiet;
    options.err = &quiet;
    const std::string run = std::regex_replace(script, std::regex("pref Lingua IT"),
                                               std::string("pref Lingua ") + language);
    ASSERT_EQ(runScriptText(run, "screen", engine, options), kScriptPassed) << quiet.str();

    UiDrawList ui;
    captureUi(engine, ui);
    EXPECT_GT(ui.commands.size(), 3u);
    for (const TextOverflow& o : overflowingTexts(ui, font))
        ADD_FAILURE() << "\"" << o.text << "\" takes " << o.size.x << " x " << o.size.y
                      << " in a box of " << o.rect.width << " x " << o.rect.height;
    for (const UiCommand& command : ui.commands) {
        const UiRect& r =
            std::visit([](const auto& c) -> const UiRect& { return c.rect; }, command);
        const bool inside =
            r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= 1920.5f && r.y + r.height <= 1080.5f;
        EXPECT_TRUE(inside) << r.x << ", " << r.y << " " << r.width << " x " << r.height;
    }
}

TEST_P(ScreensTest, LabelsFitTheirBoxes) {
    std::ifstream in(kScreens + GetParam() + ".cst");
    ASSERT_TRUE(in) << GetParam();
    std::stringstream text;
    text << in.rdbuf();
    std::smatch seed;
    const std::string script = text.str();
    ASSERT_TRUE(std::regex_search(script, seed, std::regex("# --seed ([0-9]+)")));
    for (const char* language : {"IT", "EN"}) {
        // Each run on a thread of its own, as each screenshot is a process of its own: the
        // game's per-thread generator is then seeded afresh from the seed.
        std::thread run([&] { check(script, std::stoul(seed[1]), language); });
        run.join();
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, ScreensTest,
                         ::testing::Values("main-menu", "home", "dungeon", "question", "enigma",
                                           "rooms", "options"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace castelli
