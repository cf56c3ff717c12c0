// The touchable objects: a letter pad tapped with a finger, the cube remover and the painted
// surface, on a small physics scene seen by a main camera at (0, 1, 0) looking along +z.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Resources.h"
#include "platform/physics/PhysicsScene.h"
#include "quiz/ParserXML.h"
#include "rooms/CubeSurface.h"
#include "rooms/DestroyCubes.h"
#include "rooms/touch1.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

// Drives small hand-built scenes with queued screen input and falling bodies. A tap starts as a
// world point, is projected to pixels by the fixture's own camera arithmetic, and its effect is
// read back from the question panel and from the pad the quiz holds. The eye position serves both
// the camera and that projection, so the two stay in step. The remaining tests drop cubes onto a
// remover and compare the colour a surface gives its renderer after each frame.
constexpr glm::vec3 kEye{0.0f, 1.0f, 0.0f};

GameObject& box(Scene& scene, std::string name, glm::vec3 at, float size, bool trigger) {
    GameObject& object = scene.createObject(std::move(name));
    object.transform().setLocalPosition(at);
    BoxCollider& collider = object.addComponent<BoxCollider>();
    collider.size = glm::vec3(size);
    collider.isTrigger = trigger;
    return object;
}

void buildTapRoom(Scene& scene) {
    installPhysics(scene);
    GameObject& canvas = uikit::canvas(scene, "Canvas");
    canvas.addComponent<appoggio>();
    // Hidden at first, because the tests take an active panel to mean that a question is open.
    uikit::panel(scene, canvas, "Panel", uikit::Place::fill()).setActive(false);
    GameObject& eye = scene.createObject("Camera");
    eye.transform().setLocalPosition(kEye);
    eye.addComponent<Camera>().isMain = true;
    box(scene, "Q(Clone)", {0, 1, 5}, 1.0f, true).addComponent<touch1>();
    box(scene, "S(Clone)", {-3, 1, 5}, 1.0f, true).addComponent<touch1>();
    // Carries the same component at the same distance as the pads, but is solid and lacks a letter
    // name, so a tap on it must do nothing.
    box(scene, "Sasso", {3, 1, 5}, 1.0f, false).addComponent<touch1>();
    // Placed high so that the line from the eye clears the near pad: at z 5 it is at about 2.2,
    // above that pad's top at 1.5. Its size keeps it an easy target, which leaves distance as the
    // reason for refusal.
    box(scene, "R(Clone)", {0, 60, 250}, 20.0f, true).addComponent<touch1>();
}

class TouchablesTest : public ::testing::Test {
  protected:
    TouchablesTest() : engine_(config()) {
        setAssetsDir(CASTELLI_TEST_DATA "/level1");
        engine_.prefs().setString("Lingua", "IT");
        engine_.prefs().setString("Castello", "bisaccia");
        engine_.scenes().add("Labirinto", 0, buildTapRoom);
        engine_.scenes().add("Cubi", 1, [](Scene& scene) {
            installPhysics(scene);
            box(scene, "Pavimento", {0, 0, 0}, 4.0f, false).addComponent<DestroyCubes>();
            for (const char* name : {"Cube", "Cube (1)"}) {
                GameObject& cube = box(scene, name, {0, 3, 0}, 0.5f, false);
                cube.addComponent<Rigidbody>();
                // Index 4 is the terminator of "Cube", which gives -1.2, and the space in "Cube
                // (1)", which gives 1.2. Both cubes are thus over the floor, which reaches from -2
                // to 2, and far enough apart not to touch.
                cube.transform().setLocalPosition({name[4] ? 1.2f : -1.2f, 3.0f, 0.0f});
            }
        });
    }
    ~TouchablesTest() override {
        // The assets folder and the parser's static members outlive the engine, so the next test
        // would inherit them.
        setAssetsDir({});
        ParserXML::appoggio.reset();
        ParserXML::hashset.clear();
        ParserXML::cont_esatte = 0;
    }
    static EngineConfig config() {
        EngineConfig c;
        c.useRegisteredScenes = false;
        c.persistentPrefs = false;
        return c;
    }

    /// Where the world point `p` shows on the 1920 x 1080 screen.
    glm::vec2 onScreen(glm::vec3 p) const {
        // Assumes a camera looking along +z with a vertical field of view of 60 degrees, and a
        // point in front of it, since v.z is a divisor. The pad at (-3, 1, 5) gives v = (-3, 0, 5)
        // and lands at about (399, 540), left of the centre at (960, 540).
        const glm::vec3 v = p - kEye;
        const float halfHeight = std::tan(glm::radians(30.0f));
        const float halfWidth = halfHeight * 1920.0f / 1080.0f;
        return {960.0f * (1.0f + v.x / v.z / halfWidth), 540.0f * (1.0f + v.y / v.z / halfHeight)};
    }
    void tap(glm::vec3 p) { engine_.input().queueTap(onScreen(p)); }
    /// The pad whose question is open, or nullptr.
    GameObject* asked() {
        // Gives nullptr as well when the quiz has no parser yet, so callers need not tell the two
        // apart.
        const appoggio* quiz = engine_.find("Canvas")->getComponent<appoggio>();
        return quiz && quiz->parser ? quiz->parser->Obj_tmp.get() : nullptr;
    }
    bool panelOpen() { return engine_.find("Canvas/Panel")->activeSelf(); }

    Engine engine_;
};

TEST_F(TouchablesTest, ATappedPadAsksItsQuestionOneSecondLater) {
    ASSERT_TRUE(engine_.loadSceneNow("Labirinto"));
    tap({0, 1, 5});
    // Together with the 0.1 seconds below, this brackets the one-second delay at 0.95 and 1.05.
    engine_.runFor(0.95f);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(asked(), nullptr);
    engine_.runFor(0.1f);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(asked(), engine_.find("Q(Clone)"));
}

TEST_F(TouchablesTest, OnlyAFingerLandingOnANearPadCounts) {
    struct Case {
        const char* what;
        glm::vec3 at;
        bool mouse;
    };
    const Case cases[] = {
        {"not a pad", {3, 1, 5}, false},
        {"a pad 257 units away", {0, 60, 250}, false},
        {"a mouse click on a pad", {0, 1, 5}, true},
        {"nothing there", {0, 4, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads the scene again for each case, so a pending tap or open panel cannot leak into the
        // next.
        ASSERT_TRUE(engine_.loadSceneNow("Labirinto"));
        if (c.mouse) {
            const glm::vec2 point = onScreen(c.at);
            engine_.input().queue(PointerButtonEvent{0, true, point});
            engine_.input().queue(PointerButtonEvent{0, false, point}, 1);
        } else {
            tap(c.at);
        }
        // Longer than the one-second delay, so a question that was wrongly accepted would already
        // be open.
        engine_.runFor(1.5f);
        EXPECT_FALSE(panelOpen());
        EXPECT_EQ(asked(), nullptr);
    }
}

// Each pad carries its own tap check, which keeps its own hit: two pads tapped within a second
// ask their questions in turn, each one second after its tap.
TEST_F(TouchablesTest, TwoPadsTappedWithinASecondAskInTurn) {
    ASSERT_TRUE(engine_.loadSceneNow("Labirinto"));
    tap({0, 1, 5});
    engine_.runFor(0.5f);
    tap({-3, 1, 5});
    // Now 1.1 seconds after the first tap but only 0.6 after the second; the next half second
    // brings the second to 1.1.
    engine_.runFor(0.6f);
    EXPECT_EQ(asked(), engine_.find("Q(Clone)"));
    engine_.runFor(0.5f);
    EXPECT_EQ(asked(), engine_.find("S(Clone)"));
    // The second tap must not have overwritten the hit the first pad keeps.
    EXPECT_EQ(engine_.find("Q(Clone)")->getComponent<touch1>()->hit.object.get(),
              engine_.find("Q(Clone)"));
}

TEST_F(TouchablesTest, OnlyACubeNamedCubeIsRemoved) {
    ASSERT_TRUE(engine_.loadSceneNow("Cubi"));
    // The cubes start 0.75 above the floor's top, so two seconds leave ample time to land.
    engine_.runFor(2.0f);
    EXPECT_EQ(engine_.findByName("Cube"), nullptr);
    // This cube lands on the same floor, so it is the exact name, not its beginning, that decides.
    EXPECT_NE(engine_.findByName("Cube (1)"), nullptr);
}

TEST(CubeSurface, PaintsItsObjectWithTheColourOfNow) {
    EngineConfig config;
    config.useRegisteredScenes = false;
    config.persistentPrefs = false;
    Engine engine(config);
    engine.scenes().add("Colori", 0, [](Scene& scene) {
        GameObject& cube = scene.createObject("Cubo");
        cube.addComponent<MeshRenderer>();
        cube.addComponent<CubeSurface>().mainColor = {1.0f, 0.0f, 0.0f, 1.0f};
    });
    ASSERT_TRUE(engine.loadSceneNow("Colori"));
    engine.runFrame();
    GameObject& cube = *engine.find("Cubo");
    EXPECT_EQ(cube.getComponent<MeshRenderer>()->color, Color::red());
    // Changed after the first painting, so the next frame shows that the colour is applied again
    // and not just once at the start.
    cube.getComponent<CubeSurface>()->mainColor = {0.0f, 0.5f, 1.0f, 0.25f};
    engine.runFrame();
    // Channels are rounded, not cut: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives 64.
    EXPECT_EQ(cube.getComponent<MeshRenderer>()->color, (Color{0, 128, 255, 64}));
}

TEST(CubeSurface, ColoursOutsideTheRangeAreClamped) {
    // NaN has no nearest end of the range and must come out as 0.
    EXPECT_EQ(colorFromFloats({-1.0f, 2.0f, NAN, 1.0f}), (Color{0, 255, 0, 255}));
}

}  // namespace
}  // namespace castelli
