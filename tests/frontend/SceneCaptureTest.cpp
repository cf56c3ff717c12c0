// The object tree as the renderer sees it: what is drawn, where, and what is left out.
#include "frontend/SceneCapture.h"

#include <gtest/gtest.h>

#include <limits>

#include "../platform/EngineFixture.h"
#include "frontend/Font.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// Loaded once, on first use, and shared by the tests here. The result of the load is not reported,
// so tests that measure text assert font().loaded() themselves.
const FontAtlas& font() {
    static FontAtlas atlas;
    static const bool loaded = atlas.load();
    (void)loaded;
    return atlas;
}

// Builds small object trees in the engine's scene and captures them at once, without running a
// frame. What a test sets on a component is therefore what the capture reads.
class SceneCaptureTest : public EngineTest {
  protected:
    GameObject& object(std::string name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(std::move(name), parent);
        // Local to the parent: with one given, the position is an offset from it.
        o.transform().setLocalPosition(position);
        return o;
    }
    MeshRenderer& mesh(GameObject& o, std::string material, Primitive shape = Primitive::Cube) {
        MeshRenderer& m = o.addComponent<MeshRenderer>();
        m.material = std::move(material);
        m.primitive = shape;
        return m;
    }
    RenderScene capture() {
        // A new scene for each capture, so nothing from an earlier one can hide a missing value.
        RenderScene s;
        captureScene(e(), font(), s);
        return s;
    }
};

TEST_F(SceneCaptureTest, DrawsWhatActiveObjectsShowFromTheMainCamera) {
    GameObject& eye = object("Eye", {1, 2, 3});
    eye.transform().setLocalEulerAngles({10, 90, 0});
    Camera& camera = eye.addComponent<Camera>();
    // Two cameras are present; this flag makes the view come from (1, 2, 3) and not from (9, 9,
    // 9).
    camera.isMain = true;
    camera.fieldOfView = 70.0f;
    object("Other camera", {9, 9, 9}).addComponent<Camera>();

    MeshRenderer& wall = mesh(object("Wall", {4, 1.5f, 0}), "brick");
    wall.color = Color{255, 0, 0, 255};
    mesh(object("Tile", {0, 0, 0}), "marble", Primitive::Plane);  // unknown: drawn plain
    GameObject& hidden = object("Hidden", {0, 0, 0});
    mesh(hidden, "stone");
    // Two ways to vanish: here the whole object is inactive, below the object stays active and its
    // renderer alone is off.
    hidden.setActive(false);
    mesh(object("Switched off", {0, 0, 0}), "stone").setEnabled(false);

    const RenderScene s = capture();
    // Four renderers exist and two are drawn. They come in the order in which they were created,
    // which the indices below rely on.
    ASSERT_EQ(s.meshes.size(), 2u);
    EXPECT_EQ(s.meshes[0].material, Material::Brick);
    // Colour bytes become 0 to 1; 0 and 255 convert exactly, so plain equality works.
    EXPECT_EQ(s.meshes[0].colour, Colour(1, 0, 0, 1));
    // glm stores matrices by column, and the fourth column is the translation.
    EXPECT_EQ(glm::vec3(s.meshes[0].model[3]), glm::vec3(4, 1.5f, 0));
    EXPECT_EQ(s.meshes[1].mesh, Primitive::Plane);
    EXPECT_EQ(s.meshes[1].material, Material::Plain);
    // The unknown "marble" is reported once and does not stop the capture.
    EXPECT_EQ(warnings_.size(), 1u);

    EXPECT_EQ(s.camera.position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(s.camera.fovY, 70.0f);
    const glm::vec3 forward = s.camera.rotation * glm::vec3(0, 0, 1);
    // The yaw of 90 turns forward to +x and the pitch of 10 shortens it to cos 10 = 0.985, with y
    // = -0.174.
    EXPECT_NEAR(forward.x, std::cos(glm::radians(10.0f)), 1e-4f);  // turned right, looking down
    EXPECT_LT(forward.y, 0.0f);
}

TEST_F(SceneCaptureTest, TheCameraSetsTheDarkOfItsScene) {
    Camera& camera = object("Eye", {0, 0, 0}).addComponent<Camera>();
    camera.isMain = true;
    // The defaults are the dungeon's.
    RenderScene s = capture();
    EXPECT_FLOAT_EQ(s.environment.fogDensity, 0.07f);
    EXPECT_NEAR(s.environment.ambient.x, 0.05f, 0.001f);

    camera.background = {255, 0, 0, 255};
    camera.ambient = {0, 255, 0, 255};
    camera.fogDensity = 0.02f;
    s = capture();
    // The background also becomes the fog colour, so distant walls fade into what is behind them.
    EXPECT_EQ(s.environment.fogColour, glm::vec3(1, 0, 0));
    EXPECT_EQ(s.environment.ambient, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(s.environment.fogDensity, 0.02f);

    // A density that is not a number keeps the default; a negative one means no fog.
    camera.fogDensity = std::numeric_limits<float>::quiet_NaN();
    // Back to the default of 0.07, not to the 0.02 of the capture before. NaN fails every ordered
    // comparison, so a plain clamp may let it through.
    EXPECT_FLOAT_EQ(capture().environment.fogDensity, 0.07f);
    camera.fogDensity = -1.0f;
    EXPECT_FLOAT_EQ(capture().environment.fogDensity, 0.0f);
}

// Four lights cover the cases: a candle with a flame below it in the tree, the same with a script,
// a lamp without a flame, and one with no intensity.
TEST_F(SceneCaptureTest, CandlesGlowOnTheirFlamesAndFlickerUnlessTheGameDrivesThem) {
    GameObject& candle = object("Candela1", {0, 1.5f, 0});
    Light& light = candle.addComponent<Light>();
    light.intensity = 0.5f;
    light.range = 6.0f;
    // A child with the "flame" material is what makes its parent's light a candle.
    mesh(object("Fiamma", {0, 0.2f, 0}, &candle), "flame", Primitive::Sphere);
    GameObject& driven = object("Candela2", {5, 1.5f, 0});
    driven.addComponent<Light>();
    mesh(object("Fiamma", {0, 0.2f, 0}, &driven), "flame", Primitive::Sphere);
    // The script changes the light itself, so the renderer must not add a flicker of its own.
    // Without it this candle would be like the first one and the check on lights[1] would mean
    // nothing.
    ASSERT_NE(driven.addComponent("FireLightScript"), nullptr);
    object("Lamp", {0, 3, 0}).addComponent<Light>();
    object("Dark", {0, 3, 0}).addComponent<Light>().intensity = 0.0f;

    const RenderScene s = capture();
    // The light with zero intensity is left out; the others keep their order of creation.
    ASSERT_EQ(s.lights.size(), 3u);
    // The light moves from its object to the flame: 1.5 + 0.2 = 1.7.
    EXPECT_NEAR(s.lights[0].position.y, 1.7f, 1e-5f);
    EXPECT_TRUE(s.lights[0].halo);
    EXPECT_FLOAT_EQ(s.lights[0].flicker, kCandleFlicker);
    // Intensity is converted to the renderer's scale, while range is passed on as it is.
    EXPECT_FLOAT_EQ(s.lights[0].intensity, 0.5f * kLightScale);
    EXPECT_FLOAT_EQ(s.lights[0].range, 6.0f);
    EXPECT_FLOAT_EQ(s.lights[1].flicker, 0.0f);
    EXPECT_FALSE(s.lights[2].halo);
    EXPECT_FLOAT_EQ(s.lights[2].flicker, 0.0f);
}

TEST_F(SceneCaptureTest, WorldTextsShowOnlyTheFaceTurnedToTheCamera) {
    object("Eye", {0, 1, -5}).addComponent<Camera>();
    GameObject& letter = object("Lettera", {0, 1, 0});
    // Both faces sit at the same point, turned away from each other, so turning the parent swaps
    // which one can be read.
    for (const float yaw : {0.0f, 180.0f}) {
        GameObject& face = object(yaw == 0.0f ? "Fronte" : "Retro", {0, 0, 0}, &letter);
        face.transform().setLocalEulerAngles({0, yaw, 0});
        TextMesh& text = face.addComponent<TextMesh>();
        text.text = yaw == 0.0f ? "R" : "back";
        text.characterSize = 1.4f;
    }
    RenderScene s = capture();
    ASSERT_EQ(s.texts.size(), 1u);
    // The face at yaw 0 points along +z, as the camera does: a text is read from behind its
    // forward direction.
    EXPECT_EQ(s.texts[0].text, "R");
    ASSERT_TRUE(font().loaded());
    EXPECT_NEAR(s.texts[0].height * font().lineHeight(FontFace::Bold), 1.4f, 1e-4f);

    // The parent's turn adds to the faces': the front goes to 180 and the back to 360, which is 0
    // again.
    letter.transform().setLocalEulerAngles({0, 180, 0});  // half a turn of the idle animation
    s = capture();
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0].text, "back");
}

TEST_F(SceneCaptureTest, WithoutACameraTheViewIsFromTheOrigin) {
    mesh(object("Floor", {0, 0, 2}), "stone");
    const RenderScene s = capture();
    EXPECT_EQ(s.camera.position, glm::vec3(0.0f));
    // glm takes w first, so this is no rotation: the view looks along +z and the floor is still
    // captured.
    EXPECT_EQ(s.camera.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(s.environment.fogColour, glm::vec3(0.0f));  // black bars beside the canvas
    EXPECT_EQ(s.meshes.size(), 1u);
}

// Gives each test a canvas to hang elements on. The scene owns the objects; the pointers are for
// use within the test.
class UiCaptureTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base goes first, as the next line already uses the scene.
        EngineTest::SetUp();
        canvasObject = &scene().createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
    }
    // The anchor is a fraction of the parent, with y pointing up, and the position is an offset
    // from there. The same point of the element is placed on it: (0, 1) puts top left corner
    // against top left corner, (0.5, 0.5) centre on centre.
    GameObject& element(std::string name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size) {
        GameObject& o = scene().createObject(std::move(name), &parent);
        o.addComponent<RectTransform>().place(anchor, pos, size);
        return o;
    }
    UiDrawList capture() {
        UiDrawList list;
        captureUi(e(), list);
        return list;
    }
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiCaptureTest, ElementsComeTopDownWithTheirPicturesAndLabels) {
    // 30 from the left and the top, as a y-down drawing sees it.
    GameObject& panel = element("Timer", *canvasObject, {0, 1}, {30, -30}, {300, 90});
    Image& face = panel.addComponent<Image>();
    face.picture = "panel";
    face.color = Color{14, 18, 28, 215};
    GameObject& label = element("Text", panel, {0.5f, 0.5f}, {0, 0}, {280, 70});
    Text& text = label.addComponent<Text>();
    text.text = "00:01:02\n";  // a blank line at the end is dropped
    text.fontSize = 44;
    text.bold = true;
    text.alignment = TextAlign::LowerRight;
    text.color = Color::white();
    // Two labels with nothing to show, one without text and one of blanks, must add no command.
    element("Empty label", panel, {0.5f, 0.5f}, {0, 0}, {10, 10}).addComponent<Text>();
    element("Blank label", panel, {0.5f, 0.5f}, {0, 0}, {10, 10}).addComponent<Text>().text =
        " \n\n";

    const UiDrawList list = capture();
    // The parent comes before its child, so the label is painted over the panel.
    ASSERT_EQ(list.commands.size(), 2u);
    const UiImage& image = std::get<UiImage>(list.commands[0]);
    EXPECT_FLOAT_EQ(image.rect.x, 30.0f);
    EXPECT_FLOAT_EQ(image.rect.y, 30.0f);
    EXPECT_FLOAT_EQ(image.rect.width, 300.0f);
    EXPECT_FLOAT_EQ(image.rect.height, 90.0f);
    EXPECT_EQ(image.picture, "panel");
    EXPECT_NEAR(image.colour.w, 215.0f / 255.0f, 1e-6f);
    const UiText& caption = std::get<UiText>(list.commands[1]);
    EXPECT_EQ(caption.text, "00:01:02");
    EXPECT_FLOAT_EQ(caption.style.size, 44.0f);
    EXPECT_EQ(caption.style.face, FontFace::Bold);
    EXPECT_EQ(caption.style.horizontal, HAlign::Right);
    EXPECT_EQ(caption.style.vertical, VAlign::Bottom);
    // 280 x 70 centred in 300 x 90 leaves 10 above and below, so y = 30 + 10 = 40.
    EXPECT_FLOAT_EQ(caption.rect.y, 40.0f);
    EXPECT_GT(caption.shadow.w, 0.0f);  // light text over the 3D view

    // Switching off the canvas hides the whole tree below it, though its elements are still
    // enabled.
    canvas->setEnabled(false);
    EXPECT_TRUE(capture().commands.empty());
}

TEST_F(UiCaptureTest, ButtonsLookTheirState) {
    GameObject& answer = element("Risposta 1", *canvasObject, {0.5f, 0.5f}, {0, 0}, {600, 110});
    answer.addComponent<Image>().picture = "button";
    Button& button = answer.addComponent<Button>();
    Text& caption = element("Text", answer, {0.5f, 0.5f}, {0, 0}, {580, 90}).addComponent<Text>();
    caption.text = "Nel 1875";
    caption.color = Color::black();

    struct Case {
        bool interactable;
        bool enabled;
        ButtonLook look;
    };
    // The same button goes through the cases, so both flags are set each time. Either one being
    // false gives the disabled look.
    for (const Case c :
         {Case{true, true, ButtonLook::Normal}, Case{false, true, ButtonLook::Disabled},
          Case{true, false, ButtonLook::Disabled}}) {
        button.interactable = c.interactable;
        button.setEnabled(c.enabled);
        const UiDrawList list = capture();
        ASSERT_EQ(list.commands.size(), 2u);
        EXPECT_EQ(std::get<UiImage>(list.commands[0]).colour, buttonTint(Colour(1.0f), c.look));
        const UiText& text = std::get<UiText>(list.commands[1]);
        // The caption is a separate object, yet it dims with the button it belongs to.
        EXPECT_FLOAT_EQ(text.colour.w, c.look == ButtonLook::Disabled ? 0.55f : 1.0f);
        EXPECT_EQ(text.shadow.w, 0.0f);  // dark ink on a light face needs none
    }
}

TEST(TextOverflow, FindsLabelsTooBigForTheirBoxes) {
    ASSERT_TRUE(font().loaded());
    // Builds a label of size 40 in a box of the given size, so that a row differs in its words,
    // its box and whether lines may wrap.
    const auto text = [](std::string words, float width, float height, bool wrap = true) {
        UiText t;
        t.text = std::move(words);
        t.rect = {0, 0, width, height};
        t.style.size = 40.0f;
        t.style.wrap = wrap;
        return t;
    };
    UiDrawList list;
    list.add(text("Gioca", 400, 60));                                       // fits
    list.add(text("Secondo la tradizione, nel 1588 fui ospite", 300, 60));  // too many lines
    // Without wrapping the word stays on one line; the box has height to spare, so width alone is
    // at fault.
    list.add(text("Approfondimenti", 100, 200, false));                     // too wide
    list.add(text("Due righe\nbastano", 600, 100));                         // fits
    const std::vector<TextOverflow> found = overflowingTexts(list, font());
    // Reported in the order of the list, with the size the text needs and not the size of its box.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "Secondo la tradizione, nel 1588 fui ospite");
    EXPECT_GT(found[0].size.y, 60.0f);
    EXPECT_EQ(found[1].text, "Approfondimenti");
    EXPECT_GT(found[1].size.x, 100.0f);
}

}  // namespace
}  // namespace castelli
