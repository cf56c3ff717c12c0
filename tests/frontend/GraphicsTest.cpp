// Drawing through a real GL context. SDL's off-screen video driver gives one without any
// display (Mesa's software renderer); where no context can be had the tests skip.
#include "frontend/Graphics.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "frontend/DemoScene.h"
#include "frontend/Window.h"

namespace castelli {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb at(const ImageRGBA& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

// Compares channel by channel; the tolerance, in steps of 0 to 255, absorbs rounding in shaders
// and blending.
bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// One hidden window and one GL context serve the whole suite. If either cannot be set up,
// graphics_ stays null, and that null is the only sign the tests go by.
class GraphicsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window opens. The final 1 replaces a value already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = new Window();
        WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        // Leaves graphics_ null, which SetUp() turns into a skip of each test rather than a
        // failure.
        if (!window_->open(options)) return;
        graphics_ = new Graphics();
        if (!graphics_->init()) {
            delete graphics_;
            graphics_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        // GL objects can only be released while their context exists, so the graphics go before
        // the window.
        if (graphics_) graphics_->shutdown();
        delete graphics_;
        delete window_;
        graphics_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so the bodies use graphics_ without
        // checking it.
        if (!graphics_) GTEST_SKIP() << "no OpenGL 3.3 context here";
    }

    // Renders one frame and reads it back. The counters that graphics_ keeps can be queried
    // afterwards.
    static ImageRGBA draw(const RenderScene& scene, const UiDrawList& ui, glm::ivec2 size) {
        graphics_->render(scene, ui, size);
        return graphics_->read();
    }

    static Rgb fogColour(const Environment& e = {}) {
        // The expected background goes through the same tone mapping as the picture. Adding 0.5
        // makes the int conversion round to nearest: 0.5 becomes 127.5 + 0.5 = 128.
        const glm::vec3 c = toneMapped(e.fogColour, e.exposure) * 255.0f + 0.5f;
        return {int(c.x), int(c.y), int(c.z)};
    }

    static inline Window* window_ = nullptr;
    static inline Graphics* graphics_ = nullptr;
};

// The UI is laid out on a canvas of 1920 x 1080 whatever the size of the surface, so this
// rectangle fills it at any resolution.
UiPanel fullCanvas(Colour colour) {
    UiPanel p;
    p.rect = {0, 0, 1920, 1080};
    p.top = p.bottom = colour;
    return p;
}

}  // namespace

TEST_F(GraphicsTest, AnEmptySceneIsTheColourOfTheFog) {
    const ImageRGBA image = draw(RenderScene{}, UiDrawList{}, {48, 27});
    ASSERT_EQ(image.width, 48);
    ASSERT_EQ(image.height, 27);
    for (int y = 0; y < image.height; y += 5)
        for (int x = 0; x < image.width; x += 5)
            ASSERT_TRUE(near(at(image, x, y), fogColour())) << x << "," << y;
}

TEST_F(GraphicsTest, TheUiCoversTheLetterboxedCanvasOnly) {
    UiDrawList ui;
    ui.add(fullCanvas(colourFromBytes(255, 0, 0)));
    // A surface much wider than the canvas: the canvas is 178 pixels wide in the middle.
    const ImageRGBA image = draw(RenderScene{}, ui, {400, 100});
    // The canvas is centred with (400 - 178) / 2 = 111 pixels free on either side, so it spans
    // about x = 111 to 289. 120 lies just inside it, while 20 and 380 must still show the fog.
    EXPECT_TRUE(near(at(image, 200, 50), {255, 0, 0}));
    EXPECT_TRUE(near(at(image, 120, 50), {255, 0, 0}));
    EXPECT_TRUE(near(at(image, 20, 50), fogColour()));
    EXPECT_TRUE(near(at(image, 380, 50), fogColour()));
}

TEST_F(GraphicsTest, TheFrameIsShownInTheWindow) {
    UiDrawList ui;
    ui.add(fullCanvas(colourFromBytes(0, 200, 0)));
    const glm::ivec2 size = window_->drawableSize();
    ASSERT_GT(size.x, 0);
    graphics_->render(RenderScene{}, ui, size);
    graphics_->present(size);
    std::uint8_t pixel[4] = {};
    // Framebuffer 0 is the window's own, so this reads what present() put there and not the image
    // behind read(). The middle pixel is used because GL counts rows from the bottom, which makes
    // no difference there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_TRUE(near({pixel[0], pixel[1], pixel[2]}, {0, 200, 0}))
        << int(pixel[0]) << " " << int(pixel[1]);
}

TEST_F(GraphicsTest, PicturesAndPanelsDrawInListOrder) {
    UiDrawList ui;
    UiImage flag;
    flag.rect = {0, 0, 1920, 1080};
    flag.picture = "flag_it";
    ui.add(flag);
    UiImage unknown;  // a name nobody registered: a plain rectangle in its colour
    unknown.rect = {0, 0, 960, 540};
    unknown.picture = "no_such_picture";
    unknown.colour = colourFromBytes(0, 0, 255);
    ui.add(unknown);
    UiPanel translucent;  // half-transparent black over the lower right quarter
    translucent.rect = {960, 540, 960, 540};
    translucent.top = translucent.bottom = colourFromBytes(0, 0, 0, 128);
    ui.add(translucent);
    // Ten canvas units make one pixel here. Blue covers x < 96 and y < 54, the veil x >= 96 and y
    // >= 54, and each flag band is 64 pixels wide. The samples below each fall in a region with a
    // different top layer.
    const ImageRGBA image = draw(RenderScene{}, ui, {192, 108});
    EXPECT_TRUE(near(at(image, 10, 80), {0, 140, 69}, 6));     // green band
    EXPECT_TRUE(near(at(image, 96, 30), {244, 245, 240}, 6));  // white band, above the veil
    EXPECT_TRUE(near(at(image, 20, 20), {0, 0, 255}, 3));      // the plain rectangle on top
    const Rgb veiled = at(image, 180, 100);                    // red under the veil
    // Black at 128 / 255 lets about half of the red through: 205 / 2 gives 102, with 8 allowed
    // either way.
    EXPECT_NEAR(veiled.r, 205 / 2, 8);
    EXPECT_LT(veiled.g, 30);
}

TEST_F(GraphicsTest, TextLeavesInkWhereItIsWritten) {
    UiDrawList ui;
    UiText text;
    text.rect = {0, 0, 1920, 1080};
    text.text = "È Bisaccia";
    text.style.size = 300;
    text.style.horizontal = HAlign::Centre;
    text.style.vertical = VAlign::Middle;
    text.colour = colourFromBytes(255, 255, 255);
    ui.add(text);
    const ImageRGBA image = draw(RenderScene{}, ui, {192, 108});
    // At a tenth of the canvas size, row 4 is canvas y = 40 and row 54 is the middle at 540. Text
    // of size 300 centred vertically must cross the second and stay clear of the first. White ink
    // is told from the background by red above 128.
    int inkTop = 0, inkMiddle = 0;
    for (int x = 0; x < image.width; ++x) {
        inkTop += at(image, x, 4).r > 128;
        inkMiddle += at(image, x, 54).r > 128;
    }
    EXPECT_EQ(inkTop, 0);
    EXPECT_GT(inkMiddle, 20);
}

TEST_F(GraphicsTest, TheCorridorIsCandleLitAndTheDungeonTakesFewDraws) {
    const ImageRGBA corridor = draw(makeCorridorScene(1.0f), UiDrawList{}, {160, 90});
    double sum = 0;
    int bright = 0;
    // Pixels are four bytes each, so this visits the red channel alone, which is enough to judge
    // warm light.
    for (std::size_t i = 0; i < corridor.pixels.size(); i += 4) {
        sum += corridor.pixels[i];
        bright += corridor.pixels[i] > 150;
    }
    const double mean = sum / (160.0 * 90.0);
    EXPECT_GT(mean, 25.0);   // lit
    EXPECT_LT(mean, 200.0);  // yet a dungeon
    EXPECT_GT(bright, 10);   // the flames and the lit walls near them

    // The image is thrown away; this frame is drawn only for its counters.
    draw(makeDungeonScene(14, 14, 1), makeDemoUi(DemoScreen::Question), {320, 180});
    EXPECT_LE(graphics_->drawCalls(), 40);
    // More than 50 instances in at most 40 calls is possible only when instances share draw calls.
    EXPECT_GT(graphics_->sceneStats().instances, 50);
    // The dungeon must fill every light slot the renderer has, so the limit itself is exercised.
    EXPECT_EQ(graphics_->sceneStats().lights, Renderer::kMaxLights);
}

}  // namespace castelli
