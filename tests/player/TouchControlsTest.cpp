// Finger panning, the tap animation, the UI marker, the flame flicker, the jump button and the
// camera's walking helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Animator.h"
#include "platform/EngineFixture.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"
#include "player/FireLightScript.h"
#include "player/HeadBob.h"
#include "player/JumpButton.h"
#include "player/PerlinNoise.h"
#include "player/TouchControls.h"

namespace castelli {
namespace {

// Each test registers a scene of its own through load(), so the objects, their positions and the
// components on them stand at the top of the test that measures them.
class TouchControlsTest : public EngineTest {
  protected:
    // The ASSERT only leaves load(): after a failed load the test is marked as failed, but its
    // body still goes on. The one frame run here comes before every frame count in the tests.
    void load(std::function<void(Scene&)> build) {
        e().scenes().add("Prova", 0, std::move(build));
        ASSERT_TRUE(e().loadSceneNow("Prova"));
        frames(1);
    }
};

TEST_F(TouchControlsTest, ADragPansTheObjectTheOtherWay) {
    load([](Scene& scene) {
        GameObject& view = scene.createObject("Vista");
        // Turned by 90 degrees, the object's own axes differ from the world's, so a pan along
        // world x would show up in the x check below.
        view.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});  // its own right is world -z
        view.addComponent<touch>();
    });
    GameObject& view = *e().find("Vista");
    Input& in = e().input();
    // The touch has to land before the move, since a pan needs an earlier finger position to
    // measure from. Two frames are run to take in both events.
    in.queue(TouchEvent{0, TouchPhase::Began, {500.0f, 500.0f}});
    in.queue(TouchEvent{0, TouchPhase::Moved, {530.0f, 500.0f}}, 1);
    frames(2);
    // 30 pixels right in one frame: 3 units to its own left (world +z here).
    EXPECT_NEAR(view.transform().position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(view.transform().position().x, 0.0f, 1e-4f);
    // Only the movement since the last frame may count. Were the whole distance from the first
    // touch added again, z would grow by 3 in each of these frames.
    frames(3);  // the finger held still
    EXPECT_NEAR(view.transform().position().z, 3.0f, 1e-4f);
    // From 500 to 480 is 20 pixels down, which lifts the object 2 units: the same 10 pixels per
    // unit as sideways, with the opposite sign.
    in.queue(TouchEvent{0, TouchPhase::Moved, {530.0f, 480.0f}});
    frames(1);
    EXPECT_NEAR(view.transform().position().y, 2.0f, 1e-4f);
}

TEST_F(TouchControlsTest, ATapOnACubePlaysTheCubeClip) {
    load([](Scene& scene) {
        GameObject& eye = scene.createObject("Camera");
        eye.addComponent<Camera>().isMain = true;
        eye.addComponent<TouchDown>();
        // Straight ahead a cube; to the right an untagged box.
        GameObject& cube = scene.createObject("Cubo");
        cube.transform().setLocalPosition({0.0f, 0.0f, 5.0f});
        cube.setTag("Cube");
        cube.addComponent<BoxCollider>();
        // At 0.5 s the clip is long enough to be still playing after the three frames that follow
        // the last tap, which the final check relies on.
        cube.addComponent<Animation>().addClip("cube", 0.5f);
        GameObject& box = scene.createObject("Scatola");
        box.transform().setLocalPosition({2.0f, 0.0f, 5.0f});
        box.addComponent<BoxCollider>();
    });
    const Animation& clip = *e().find("Cubo")->getComponent<Animation>();
    const glm::vec2 centre = glm::vec2(e().screenSize()) * 0.5f;
    struct Case {
        glm::vec2 at;
        // The count is a running total over all the taps, so the cube's case must come last: after
        // it the two cases that expect 0 could no longer hold.
        int plays;  // after the tap
    };
    // Right of centre on the untagged box, above everything, then on the cube.
    const Case cases[] = {
        {centre + glm::vec2(370.0f, 0.0f), 0}, {{960.0f, 1000.0f}, 0}, {centre, 1}};
    for (const Case& c : cases) {
        e().input().queueTap(c.at);
        frames(3);
        EXPECT_EQ(clip.playCount(), c.plays) << c.at.x << ", " << c.at.y;
    }
    EXPECT_TRUE(clip.isPlaying("cube"));
}

TEST_F(TouchControlsTest, TheMarkerAdvancesAUnitAFrameUpToItsRadius) {
    load([](Scene& scene) {
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& marker = scene.createObject("Marker", &canvas);
        marker.addComponent<RectTransform>().anchoredPosition = {100.0f, 40.0f};
        // The radius is measured from where the marker starts, (100, 40), and not from the canvas
        // origin.
        marker.addComponent<SelectorMovement>().radius = 50.0f;
    });
    RectTransform& rect = *e().find("Canvas/Marker")->getComponent<RectTransform>();
    e().input().holdAxis("Horizontal", 1.0f);
    frames(10);
    EXPECT_NEAR(rect.anchoredPosition.x, 110.0f, 1e-4f);
    // Seventy frames in all would carry the marker to x = 170; the radius of 50 stops it at 100 +
    // 50 = 150.
    frames(60);
    EXPECT_NEAR(rect.anchoredPosition.x, 150.0f, 1e-4f);
    EXPECT_NEAR(rect.anchoredPosition.y, 40.0f, 1e-4f);
    // Released, it stays; pushed up, it slides along the circle.
    e().input().holdAxis("Horizontal", 0.0f);
    frames(5);
    EXPECT_NEAR(rect.anchoredPosition.x, 150.0f, 1e-4f);
    e().input().holdAxis("Vertical", 1.0f);
    // Pushing up from (150, 40) leads out of the circle, so each step has to be brought back onto
    // it. A marker that merely stopped at the edge would stay at y = 40; above 80 means it has
    // climbed more than 40 of the 50 units.
    frames(200);
    EXPECT_NEAR(glm::length(rect.anchoredPosition - glm::vec2(100.0f, 40.0f)), 50.0f, 1e-3f);
    EXPECT_GT(rect.anchoredPosition.y, 80.0f);
}

TEST_F(TouchControlsTest, TheFlameStaysWithinItsRangeAndChangesEveryFrame) {
    load([](Scene& scene) {
        GameObject& candle = scene.createObject("Candela");
        candle.addComponent<FireLightScript>();
        GameObject& light = scene.createObject("Luce", &candle);
        light.addComponent<Light>();
        // The light is made after the script's component, as a child of the same candle, so the
        // link can only be set here.
        candle.getComponent<FireLightScript>()->fireLight = light.ref();
    });
    const Light& light = *e().find("Candela/Luce")->getComponent<Light>();
    std::set<float> seen;
    // Outside the range of 0.25 to 0.5, so the first frame can't be mistaken for a repeat.
    float previous = -1.0f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        EXPECT_GE(light.intensity, 0.25f);
        EXPECT_LE(light.intensity, 0.5f);
        EXPECT_NE(light.intensity, previous) << "frame " << i;
        previous = light.intensity;
        // Rounded to hundredths, the range offers at most 26 different values, 25 to 50. More than
        // 15 of them shows that the flicker isn't stuck in one corner.
        seen.insert(std::round(light.intensity * 100.0f));
    }
    EXPECT_GT(seen.size(), 15u) << "it spreads over the range";
}

TEST(PerlinNoise, IsSmoothAndWithinZeroToOne) {
    float low = 1.0f, high = 0.0f;
    // The samples form a grid of 200 by 100 points. Steps of 0.37 and 0.53 keep moving the points
    // to other places between whole numbers, where the noise varies.
    for (int i = 0; i < 20000; ++i) {
        const float x = static_cast<float>(i % 200) * 0.37f;
        const float y = static_cast<float>(i / 200) * 0.53f;
        const float n = perlinNoise(x, y);
        low = std::min(low, n);
        high = std::max(high, n);
        // A change below 0.01 over a distance of 0.001 limits the slope to 10 per unit; a jump
        // between neighbouring cells would break it.
        EXPECT_LT(std::fabs(perlinNoise(x + 0.001f, y) - n), 0.01f);
    }
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.8f);
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    // At whole coordinates gradient noise vanishes, which is the middle, 0.5, on a scale of 0 to
    // 1. A coordinate that is not a number gives the same middle value instead of spreading into
    // the result.
    EXPECT_EQ(perlinNoise(3.0f, 7.0f), 0.5f);
    EXPECT_EQ(perlinNoise(NAN, 1.0f), 0.5f);
}

TEST_F(TouchControlsTest, SpaceAndThePadsSouthButtonPressJump) {
    load([](Scene& scene) { scene.createObject("Giocatore").addComponent<JumpButton>(); });
    Input& in = e().input();
    for (const Key key : {Key::Space, Key::PadSouth}) {
        in.queueKeyPress(key);
        frames(1);
        // The press reaches the "Jump" button one frame after the key, so the first frame must
        // still read false.
        EXPECT_FALSE(in.buttonDown("Jump"));
        frames(1);
        EXPECT_TRUE(in.buttonDown("Jump")) << keyName(key);
        // Two more frames let the button go up again, so that the second key starts from a
        // released button.
        frames(2);
        EXPECT_FALSE(in.buttonHeld("Jump"));
    }
    // Disabling the component takes the "Jump" button itself away; it isn't just left unpressed.
    e().find("Giocatore")->getComponent<JumpButton>()->setEnabled(false);
    EXPECT_FALSE(in.buttonExists("Jump"));
}

TEST(HeadBob, StartsAtRestSwaysOncePerTwoStepsAndDipsEachStep) {
    HeadBob bob;
    bob.setUp(glm::vec3(0.0f, 0.7f, 0.0f), 4.0f);
    // 4 step-cycle units per footstep: 8 units a second make two footsteps a second.
    float lowest = 1.0f, leftmost = 1.0f, rightmost = -1.0f;
    glm::vec3 previous = bob.doHeadBob(0.0f);
    EXPECT_EQ(previous, glm::vec3(0.0f, 0.7f, 0.0f));
    // Fifty calls make the one second spoken of below, 0.02 s each: 8 units a second gives 0.16 a
    // call and 8 in all, two footsteps of 4.
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 at = bob.doHeadBob(8.0f);
        EXPECT_LT(glm::length(at - previous), 0.02f) << "smooth";
        previous = at;
        lowest = std::min(lowest, at.y);
        leftmost = std::min(leftmost, at.x);
        rightmost = std::max(rightmost, at.x);
        // The bob only goes down from the resting height; the margin allows for rounding.
        EXPECT_LE(at.y, 0.7f + 1e-6f);
    }
    // Two footsteps in a second bring it round.
    EXPECT_NEAR(previous.x, 0.0f, 1e-3f);
    EXPECT_NEAR(previous.y, 0.7f, 1e-3f);
    EXPECT_NEAR(lowest, 0.7f - bob.verticalRange, 1e-3f);
    EXPECT_NEAR(rightmost, bob.horizontalRange, 1e-3f);
    EXPECT_NEAR(leftmost, -bob.horizontalRange, 1e-3f);
}

TEST(LandingDip, SinksAndComesBackWithinItsDuration) {
    LandingDip dip;
    EXPECT_EQ(dip.offsetAt(0.0f), 0.0f);
    float deepest = 0.0f;
    // Adding 0.005 again and again gathers rounding error, so the loop may miss the exact end;
    // that is why the end is checked by itself below. The samples may also straddle the deepest
    // point, hence the tolerance.
    for (float t = 0.0f; t <= dip.duration; t += 0.005f)
        deepest = std::max(deepest, dip.offsetAt(t));
    EXPECT_NEAR(deepest, dip.depth, 1e-3f);
    EXPECT_EQ(dip.offsetAt(dip.duration), 0.0f);
    EXPECT_GT(dip.offsetAt(dip.duration * 0.2f), dip.offsetAt(dip.duration * 0.8f))
        << "down quickly, up slowly";
}

}  // namespace
}  // namespace castelli
