// The screens of docs/screens (the scripts that scripts/screenshots draws), played headless in
// both languages and both text sizes: each script still plays through, every label shown fits
// its box and the screen, so no text spills over what lies around it, and each screen can be
// used by everyone: every button at least 48 pixels high at 1280 x 720, text at a contrast of
// 4.5:1 or more against the panel under it, and a right or wrong answer marked by a sign as
// well as by its colour.
#include <gtest/gtest.h>

#include <cmath>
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

/// Relative luminance of an sRGB colour (0..1 channels).
float luminance(const Colour& c) {
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
}

float contrast(const Colour& a, const Colour& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// `over` drawn on `under` with its alpha.
Colour blend(const Colour& over, const Colour& under) {
    const float a = over.w;
    return {over.x * a + under.x * (1 - a), over.y * a + under.y * (1 - a),
            over.z * a + under.z * (1 - a), 1.0f};
}

/// Pictures that are a plain face under a text (the others are drawings a text never sits on).
bool plainFace(const std::string& picture) {
    return picture.empty() || picture == "panel" || picture == "button";
}

void checkAccessible(Engine& engine, const UiDrawList& ui) {
    // 48 screen pixels at 1280 x 720 are 72 units of the 1080-high reference canvas.
    constexpr float kMinButton = 48.0f * 1080.0f / 720.0f;
    std::vector<UiElement> elements;
    engine.ui().collectDrawList(elements);
    for (const UiElement& e : elements) {
        const Button* button = e.object->getComponent<Button>();
        if (!button || !e.object->activeInHierarchy()) continue;
        EXPECT_GE(e.rect.size().y, kMinButton - 0.5f)
            << "the button " << e.object->name() << " is " << e.rect.size().y << " high";
        // Right and wrong are told by a sign too: a green or red answer has its mark.
        const Image* face = e.object->getComponent<Image>();
        const GameObject* spot = e.object->child("Spunta");
        if (!face || !spot) continue;
        if (face->color == Color::green() || face->color == Color::red()) {
            const Text* mark =
                spot->child("Text") ? spot->child("Text")->getComponent<Text>() : nullptr;
            EXPECT_TRUE(mark && !mark->text.empty()) << e.object->name() << " has no mark";
        }
    }
    // Each text against the last plain face drawn under its middle (over the dark backdrop of
    // the screen). Captions of buttons that cannot be pressed are faded on purpose.
    const Colour backdrop = colourFromBytes(10, 12, 20);
    for (std::size_t i = 0; i < ui.commands.size(); ++i) {
        const UiText* t = std::get_if<UiText>(&ui.commands[i]);
        if (!t || t->colour.w < 0.9f) continue;
        Colour under = backdrop;
        for (std::size_t j = 0; j < i; ++j) {
            const UiImage* image = std::get_if<UiImage>(&ui.commands[j]);
            if (image && plainFace(image->picture) && image->rect.contains(t->rect.centre()))
                under = blend(image->colour, under);
        }
        EXPECT_GE(contrast(t->colour, under), 4.5f) << "\"" << t->text << "\"";
    }
}

void check(const std::string& script, unsigned long seed, const char* language, bool large) {
    SCOPED_TRACE(language);
    SCOPED_TRACE(large ? "large text" : "normal text");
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
    std::string run = std::regex_replace(script, std::regex("pref Lingua IT"),
                                         std::string("pref Lingua ") + language);
    if (large) run = "prefint \"Testo grande\" 1\n" + run;
    ASSERT_EQ(runScriptText(run, "screen", engine, options), kScriptPassed) << quiet.str();

    UiDrawList ui;
    captureUi(engine, ui);
    EXPECT_GT(ui.commands.size(), 3u);
    // Large text shrinks where its box is too small, never below the normal size: it fits too.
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
    checkAccessible(engine, ui);
}

TEST_P(ScreensTest, LabelsFitTheirBoxes) {
    std::ifstream in(kScreens + GetParam() + ".cst");
    ASSERT_TRUE(in) << GetParam();
    std::stringstream text;
    text << in.rdbuf();
    std::smatch seed;
    const std::string script = text.str();
    ASSERT_TRUE(std::regex_search(script, seed, std::regex("# --seed ([0-9]+)")));
    for (const bool large : {false, true}) {
        for (const char* language : {"IT", "EN"}) {
            // Each run on a thread of its own, as each screenshot is a process of its own: the
            // game's per-thread generator is then seeded afresh from the seed.
            std::thread run([&] { check(script, std::stoul(seed[1]), language, large); });
            run.join();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, ScreensTest,
                         ::testing::Values("main-menu", "home", "dungeon", "question", "enigma",
                                           "rooms", "options", "settings", "answer", "review",
                                           "records"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace castelli
