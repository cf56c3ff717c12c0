// The first-person controller on a plain floor: movement by the stick, jumps, footsteps, the
// camera's bob, the turn rules of both variants, and pushing loose bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "navigation/GameSettings.h"
#include "platform/EngineFixture.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/physics/PhysicsScene.h"
#include "player/FirstPersonController.h"
#include "player/PlayerRig.h"

namespace castelli {
namespace {

/// Runs a function in each physics step, at its place in the hierarchy.
class StepProbe : public ComponentOf<StepProbe> {
  public:
    std::function<void()> onStep;
    void fixedUpdate(float) override {
        if (onStep) onStep();
    }
};

class FirstPersonTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Horizontal", "Vertical", "HorizontalLook", "VerticalLook"}) {
            axes_.push_back(std::make_shared<VirtualAxis>(name));
            e().input().registerAxis(axes_.back());
        }
    }

    /// Loads scene `sceneName` (the name decides the turn rule): a 40 x 40 floor with its top at
    /// y 0 and the player standing on it at the origin, facing +z. Two probes run in each step:
    /// `before_` ahead of the controller (on the floor), `after_` behind it (on the player).
    void load(std::string sceneName = "Labirinto", PlayerRigSettings settings = {},
              std::function<void(Scene&)> extra = {}) {
        settings.position = {0.0f, 0.92f, 0.0f};
        e().scenes().add(sceneName, 0, [settings, extra](Scene& scene) {
            GameObject& floor = scene.createObject("Floor");
            floor.transform().setLocalScale({40.0f, 0.2f, 40.0f});
            floor.addComponent<BoxCollider>().center = {0.0f, -0.5f, 0.0f};
            floor.addComponent<StepProbe>();
            buildPlayerRig(scene, settings).addComponent<StepProbe>();
            if (extra) extra(scene);
        });
        ASSERT_TRUE(e().loadSceneNow(sceneName));
        player_ = e().find("FPSController");
        controller_ = player_->getComponent<FirstPersonControllerBase>();
        before_ = e().find("Floor")->getComponent<StepProbe>();
        after_ = player_->getComponent<StepProbe>();
        frames(1);  // start; a first frame is shorter than a physics step, so none runs yet
    }

    void stick(float h, float v) {
        axes_[0]->update(h);
        axes_[1]->update(v);
    }
    void look(float h, float v) {
        axes_[2]->update(h);
        axes_[3]->update(v);
    }
    /// Runs frames until `count` more physics steps have run.
    void steps(int count) {
        const std::int64_t until = e().fixedStepCount() + count;
        while (e().fixedStepCount() < until) frames(1);
    }
    glm::vec3 position() const { return player_->transform().position(); }
    Transform& camera() const { return player_->child("FirstPersonCharacter")->transform(); }
    std::vector<std::string> clipsPlayed() {
        std::vector<std::string> clips;
        for (const AudioPlayEvent& event : e().audioLog()) clips.push_back(event.clip);
        return clips;
    }

    std::vector<std::shared_ptr<VirtualAxis>> axes_;
    GameObject* player_ = nullptr;
    FirstPersonControllerBase* controller_ = nullptr;
    StepProbe* before_ = nullptr;
    StepProbe* after_ = nullptr;
};

TEST_F(FirstPersonTest, AReleasedStickMovesNothingAnyPushMovesAtFullSpeed) {
    struct Case {
        glm::vec2 push;
        bool walking;
        float speed;  // expected ground speed, units per second
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, true, 0.0f}, {{0.01f, 0.0f}, true, 4.0f}, {{0.0f, -0.2f}, true, 4.0f},
        {{1.0f, 1.0f}, true, 4.0f}, {{0.0f, 0.3f}, false, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "push " << c.push.x << ", " << c.push.y);
        PlayerRigSettings settings;
        settings.walking = c.walking;
        load("Labirinto", settings);
        steps(5);  // settled on the floor
        const glm::vec3 from = position();
        stick(c.push.x, c.push.y);
        steps(20);
        const glm::vec3 moved = position() - from;
        EXPECT_NEAR(std::hypot(moved.x, moved.z), c.speed * 20 * kPhysicsStep, 1e-3f);
        if (c.speed > 0.0f) {
            // In the direction of the push: right is +x, forward +z.
            const glm::vec2 way = glm::normalize(c.push);
            EXPECT_NEAR(moved.x / glm::length(glm::vec2(moved.x, moved.z)), way.x, 1e-3f);
        }
        stick(0.0f, 0.0f);
    }
}

TEST_F(FirstPersonTest, AJumpAskedInMidAirHappensAtTheFirstGroundedStep) {
    load();
    player_->transform().setPosition({0.0f, 3.0f, 0.0f});
    std::vector<std::pair<bool, bool>> record;  // per step: grounded after the move, jumping
    after_->onStep = [&] {
        record.push_back({controller_->body()->isGrounded(), controller_->m_Jumping});
    };
    steps(3);
    ASSERT_FALSE(controller_->body()->isGrounded());
    e().input().queueKeyPress(Key::Space);
    steps(5);
    EXPECT_TRUE(controller_->m_Jump) << "kept while airborne";
    steps(60);

    std::size_t landed = 0;
    while (landed < record.size() && !record[landed].first) ++landed;
    ASSERT_LT(landed + 1, record.size());
    EXPECT_FALSE(record[landed].second);
    EXPECT_TRUE(record[landed + 1].second) << "the first step that starts on the ground jumps";
    EXPECT_FALSE(controller_->m_Jump);
    const auto clips = clipsPlayed();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), kJumpClip), 1);
}

TEST_F(FirstPersonTest, FootstepsSoundInTheFirstMovingStepAndWaitAfterALanding) {
    stick(0.0f, 1.0f);  // pushed before the first step
    load();
    std::vector<float> cycles;           // step cycle after each step
    std::vector<std::size_t> footsteps;  // steps that sounded a footstep
    std::size_t heard = 0;
    after_->onStep = [&] {
        cycles.push_back(controller_->m_StepCycle);
        std::size_t now = 0;
        for (const auto& clip : clipsPlayed()) now += clip.starts_with("footstep");
        if (now > heard) footsteps.push_back(cycles.size() - 1);
        heard = now;
    };
    steps(30);
    ASSERT_GE(footsteps.size(), 2u);
    EXPECT_EQ(footsteps[0], 0u) << "the first step that moves";
    // The body landed at the end of that first frame: the next footstep waits until the cycle
    // has grown by more than 0.5 (not by the whole step interval).
    const auto clips = clipsPlayed();
    ASSERT_NE(std::find(clips.begin(), clips.end(), kLandClip), clips.end());
    const float landing = cycles[0];
    EXPECT_GT(cycles[footsteps[1]], landing + 0.5f);
    EXPECT_LE(cycles[footsteps[1] - 1], landing + 0.5f);
    EXPECT_LT(cycles[footsteps[1]], landing + 1.0f);
}

TEST_F(FirstPersonTest, TheCameraBobsWhileWalkingAndNeverWhenTheBobIsOff) {
    for (const bool bob : {true, false}) {
        SCOPED_TRACE(bob ? "bob on" : "bob off");
        PlayerRigSettings settings;
        settings.headBob = bob;
        load("Labirinto", settings);
        const glm::vec3 rest = camera().localPosition();
        std::set<float> heights;
        after_->onStep = [&] { heights.insert(camera().localPosition().y); };
        stick(0.0f, 1.0f);
        steps(40);
        player_->transform().setPosition(position() + glm::vec3(0, 1, 0));  // a drop: a landing
        steps(40);
        if (bob) {
            EXPECT_GT(heights.size(), 10u);
            EXPECT_LT(*heights.begin(), rest.y - 0.01f);
        } else {
            EXPECT_EQ(heights, std::set<float>{rest.y});
            EXPECT_EQ(camera().localPosition(), rest);
        }
        stick(0.0f, 0.0f);
    }
}

TEST_F(FirstPersonTest, TheMainVariantTurnsPerPhysicsStepByTheScene) {
    struct Case {
        std::string scene;
        glm::vec2 look;
        float yawPerStep;
        float pitchPerStep;
    };
    const Case cases[] = {
        {"Labirinto", {1.0f, 0.0f}, 1.7f, 0.0f},
        {"Labirinto", {-0.5f, 1.0f}, -0.85f, 0.0f},  // the vertical look axis is ignored
        {"monteverde", {1.0f, 1.0f}, 0.8f, -0.8f},   // up on the stick raises the view
        {"torella dei lombardi", {-1.0f, -0.5f}, -0.8f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        look(c.look.x, c.look.y);
        steps(10);
        const glm::vec3 e = player_->transform().localEulerAngles();
        EXPECT_NEAR(e.y, wrapDegrees(10 * c.yawPerStep), 1e-3f);
        EXPECT_NEAR(e.x, wrapDegrees(10 * c.pitchPerStep), 1e-3f);
        look(0.0f, 0.0f);
    }
}

TEST_F(FirstPersonTest, TheLookSensitivityAndTheInvertedLookReachTheTurn) {
    constexpr int kNone = -1000;  // no sensitivity stored
    struct Case {
        const char* scene;
        int sensitivity;  // the stored percent
        int invert;
        float yawPerStep;  // for a look of (1, 1)
        float pitchPerStep;
    };
    const Case cases[] = {
        {"bisaccia", kNone, 0, 0.8f, -0.8f},  // the defaults: the turn as it stands
        {"bisaccia", 50, 0, 0.4f, -0.4f},     // half
        {"bisaccia", 200, 1, 1.6f, 1.6f},     // twice, and up on the stick lowers the view
        {"bisaccia", 100, 1, 0.8f, 0.8f},     // inverted only
        {"Labirinto", 150, 1, 2.55f, 0.0f},   // the dungeon turns only about the vertical
        {"bisaccia", 900, 0, 1.6f, -1.6f},    // a damaged value is held to the range
        {"bisaccia", -30, 0, 0.4f, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scene << ", " << c.sensitivity << "%, invert " << c.invert);
        e().prefs().deleteAll();
        if (c.sensitivity != kNone) e().prefs().setInt(settings::kSensitivityKey, c.sensitivity);
        e().prefs().setInt(settings::kInvertKey, c.invert);
        load(c.scene);
        look(1.0f, 1.0f);
        steps(10);
        const glm::vec3 angles = player_->transform().localEulerAngles();
        EXPECT_NEAR(angles.y, wrapDegrees(10 * c.yawPerStep), 1e-3f);
        EXPECT_NEAR(angles.x, wrapDegrees(10 * c.pitchPerStep), 1e-3f);
        look(0.0f, 0.0f);
    }
}

TEST_F(FirstPersonTest, InTheCastlesThePitchStopsShortOfStraightUpAndDown) {
    struct Case {
        float pitch;  // before the step
        float v;      // vertical look
        float after;  // pitch after one step
    };
    const Case cases[] = {
        {270.0f, 0.0f, 273.0f},  // straight up
        {90.0f, 0.0f, 87.0f},    // straight down
        {270.5f, 1.0f, 273.0f},  // passing the upper mark
        {89.5f, -1.0f, 87.0f},   // passing the lower mark
        {273.4f, 1.0f, 273.0f},  // a stick held up keeps the view at the limit
        {86.6f, -1.0f, 87.0f},  {280.0f, 1.0f, 279.2f},  // within the limits the stick is obeyed
        {86.0f, -1.0f, 86.8f},
    };
    load("bisaccia");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", v " << c.v);
        player_->transform().setLocalEulerAngles({c.pitch, 30.0f, 0.0f});
        look(0.0f, c.v);
        controller_->RotateView();
        const glm::vec3 e = player_->transform().localEulerAngles();
        EXPECT_NEAR(e.x, c.after, 1e-3f);
        EXPECT_NEAR(e.y, 30.0f, 1e-3f);
        EXPECT_NEAR(wrapDegrees(e.z + 180.0f) - 180.0f, 0.0f, 1e-3f);
    }
}

TEST_F(FirstPersonTest, TheEyeStaysOutOfAWallAtEveryPitch) {
    // A wall whose face is at z 1, the player pressed against it, looking all the way down and
    // all the way up: the eye keeps to the body's own column, well clear of the wall.
    load("monteverde", {}, [](Scene& scene) {
        GameObject& wall = scene.createObject("Wall");
        wall.transform().setLocalPosition({0.0f, 2.0f, 2.0f});
        wall.addComponent<BoxCollider>().size = {6.0f, 4.0f, 2.0f};
    });
    stick(0.0f, 1.0f);
    steps(60);
    ASSERT_NEAR(position().z, 0.6f, 0.05f);
    const auto eyeClear = [&] {
        const glm::vec3 eye = camera().position();
        const glm::vec2 off{eye.x - position().x, eye.z - position().z};
        EXPECT_LT(glm::length(off), 0.1f) << "pitch " << player_->transform().localEulerAngles().x;
        EXPECT_LT(eye.z, 0.9f);
    };
    for (const float v : {-1.0f, 1.0f}) {
        look(0.0f, v);
        for (int i = 0; i < 240; ++i) {  // far enough to pass from one limit to the other
            steps(1);
            eyeClear();
        }
        EXPECT_NEAR(player_->transform().localEulerAngles().x, v < 0 ? 87.0f : 273.0f, 1e-3f);
    }
    look(0.0f, 0.0f);
    stick(0.0f, 0.0f);
}

TEST_F(FirstPersonTest, GroundIsOnlyWhatTheBodyStandsOn) {
    // A bench 0.5 high with a wall 0.4 behind it, as on Monteverde's terrace, jumped at from
    // every distance: the body comes down on the bench or on the floor, and is grounded only
    // there, never perched on the bench's edge against its side.
    for (float from = 0.0f; from < 1.6f; from += 0.1f) {
        SCOPED_TRACE(testing::Message() << "jump " << from << " into the walk");
        load("monteverde", {}, [](Scene& scene) {
            GameObject& bench = scene.createObject("Panchina");
            bench.transform().setLocalPosition({0.0f, 0.25f, 2.0f});
            bench.addComponent<BoxCollider>().size = {4.0f, 0.5f, 0.8f};
            GameObject& wall = scene.createObject("Wall");
            wall.transform().setLocalPosition({0.0f, 2.0f, 3.0f});
            wall.addComponent<BoxCollider>().size = {6.0f, 4.0f, 0.4f};
        });
        stick(0.0f, 1.0f);
        steps(static_cast<int>(from / 0.08f));
        e().input().queueKeyPress(Key::Space);
        steps(60);
        stick(0.0f, 0.0f);
        steps(60);
        const float feet = position().y - 0.92f;
        EXPECT_TRUE(controller_->body()->isGrounded()) << "feet at " << feet;
        EXPECT_TRUE(std::abs(feet) < 0.03f || std::abs(feet - 0.5f) < 0.03f) << "feet at " << feet;
    }
}

TEST_F(FirstPersonTest, ThePrimoVariantTiltsOnlyTheCameraWithin80Degrees) {
    struct Case {
        float pitch;
        float v;
        float after;
    };
    const Case cases[] = {
        {85.0f, -1.0f, 85.0f},  // tilted 85 down: pushing down does nothing
        {85.0f, 1.0f, 84.3f},   // pushing up tilts back by 0.7 v
        {85.0f, 0.5f, 84.65f},   {275.0f, 1.0f, 275.0f},  // beyond 80 up: only down is obeyed
        {275.0f, -1.0f, 275.7f}, {79.5f, -1.0f, 80.2f},   // may pass the mark by one step
        {10.0f, 1.0f, 9.3f},
    };
    PlayerRigSettings settings;
    settings.turnsEachFrame = true;
    load("bisaccia", settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", v " << c.v);
        camera().setLocalEulerAngles({c.pitch, 0.0f, 0.0f});
        player_->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        look(1.0f, c.v);
        controller_->RotateView();
        EXPECT_NEAR(camera().localEulerAngles().x, c.after, 1e-3f);
        EXPECT_NEAR(camera().localEulerAngles().y, 0.0f, 1e-3f);
        EXPECT_NEAR(player_->transform().localEulerAngles().y, 1.7f, 1e-3f);
        EXPECT_NEAR(player_->transform().localEulerAngles().x, 0.0f, 1e-3f);
    }
    // Each frame, not each physics step.
    camera().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    player_->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    look(0.5f, 0.0f);
    frames(12);
    EXPECT_NEAR(player_->transform().localEulerAngles().y, 12 * 0.85f, 1e-3f);
}

TEST_F(FirstPersonTest, WalkingIntoALooseBodyPushesItFromTheSecondStepOfTheContact) {
    load("Labirinto", {}, [](Scene& scene) {
        GameObject& crate = scene.createObject("Crate");
        crate.transform().setLocalPosition({0.0f, 0.5f, 2.0f});
        crate.addComponent<BoxCollider>();
        crate.addComponent<Rigidbody>().mass = 2.0f;
        // A heavy loose slab the player stands on later.
        GameObject& slab = scene.createObject("Slab");
        slab.transform().setLocalPosition({10.0f, 0.25f, 0.0f});
        slab.transform().setLocalScale({4.0f, 0.5f, 4.0f});
        slab.addComponent<BoxCollider>();
        slab.addComponent<Rigidbody>().mass = 50.0f;
    });
    PhysicsScene& physics = *physicsOf(*player_);
    const auto bodyOf = [&](const char* name) { return physics.idsOf(*e().find(name)).front(); };
    const physics::PhysicsId crate = bodyOf("Crate");
    const physics::PhysicsId slab = bodyOf("Slab");

    struct Step {
        glm::vec3 crateBefore, slabBefore, bodyVelocity, crateAfter, slabAfter;
        bool touchedSides;  // by this step's move
    };
    std::vector<Step> record;
    Step current{};
    before_->onStep = [&] {
        current.crateBefore = physics.world().linearVelocity(crate);
        current.slabBefore = physics.world().linearVelocity(slab);
        current.bodyVelocity = controller_->body()->velocity();
    };
    after_->onStep = [&] {
        current.crateAfter = physics.world().linearVelocity(crate);
        current.slabAfter = physics.world().linearVelocity(slab);
        current.touchedSides =
            hasFlags(controller_->m_CollisionFlags, physics::CollisionFlags::Sides);
        record.push_back(current);
    };
    steps(10);
    record.clear();
    stick(0.0f, 1.0f);
    steps(30);

    // Impulses given by the controller within each step, kg·units/s.
    std::vector<glm::vec3> pushes;
    for (const Step& s : record) pushes.push_back((s.crateAfter - s.crateBefore) * 2.0f);
    // The first contact: the move before it touched only the ground, so nothing is pushed.
    std::size_t contact = 0;
    while (contact < record.size() && !record[contact].touchedSides) ++contact;
    ASSERT_LT(contact + 4, record.size()) << "the body never reached the crate";
    for (std::size_t i = 0; i <= contact; ++i) EXPECT_EQ(pushes[i], glm::vec3(0.0f)) << i;
    for (std::size_t i = contact + 1; i < contact + 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 expected = record[i].bodyVelocity * 0.1f;
        EXPECT_NEAR(pushes[i].x, expected.x, 1e-4f);
        EXPECT_NEAR(pushes[i].y, expected.y, 1e-4f);
        EXPECT_NEAR(pushes[i].z, expected.z, 1e-4f);
    }
    // The body, held back by the crate, pushes with what speed it still has.
    EXPECT_GT(pushes[contact + 1].z, 0.1f);
    // Standing on the slab touches only the ground below: it is never pushed.
    stick(0.0f, 0.0f);
    player_->transform().setPosition({10.0f, 1.5f, 0.0f});
    steps(20);
    record.clear();
    steps(20);
    for (const Step& s : record) EXPECT_EQ(s.slabAfter, s.slabBefore);
    EXPECT_NEAR(position().y, 1.42f, 0.02f) << "standing on the slab";
}

TEST_F(FirstPersonTest, FootstepsNeverRepeatAndFewerThanTwoClipsStillWork) {
    load();
    steps(5);
    const auto footsteps = [&] {
        std::vector<std::string> out;
        for (const auto& clip : clipsPlayed())
            if (clip.starts_with("footstep") || clip == "solo") out.push_back(clip);
        return out;
    };
    for (int i = 0; i < 200; ++i) controller_->PlayFootStepAudio();
    const auto played = footsteps();
    ASSERT_EQ(played.size(), 200u);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 4u);

    controller_->m_FootstepSounds = {AudioClip{"solo"}};
    controller_->PlayFootStepAudio();
    controller_->PlayFootStepAudio();
    EXPECT_EQ(footsteps().size(), 202u);
    EXPECT_EQ(footsteps().back(), "solo");
    controller_->m_FootstepSounds.clear();
    controller_->PlayFootStepAudio();
    EXPECT_EQ(footsteps().size(), 202u);
}

}  // namespace
}  // namespace castelli
