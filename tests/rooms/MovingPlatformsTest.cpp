// Objects moved by their animation states: the tapped lift and its label, the direction states,
// the carriers, and the lift and ferry the rooms files describe.
#include "rooms/MovingPlatforms.h"

#include <gtest/gtest.h>

#include <string>

#include "../platform/EngineFixture.h"
#include "platform/Physics.h"
#include "rooms/RoomsLayout.h"

namespace castelli {
namespace {

class MovingPlatformsTest : public EngineTest {
  protected:
    // The builder runs inside `loadSceneNow`, before this returns, so callers may capture local
    // variables such as a layout by reference.
    void load(std::function<void(Scene&)> build) {
        e().scenes().clear();
        e().scenes().add("stanze", 0, std::move(build));
        ASSERT_TRUE(e().loadSceneNow("stanze"));
    }
    GameObject& at(std::string_view path) {
        GameObject* object = e().find(path);
        // Throwing lets `at` return a reference; GoogleTest reports the exception as a failure of
        // the running test. Children are addressed by path, as in "Cube/Label".
        if (!object) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
};

/// An object that goes up and down by the triggers "Up" and "Down": from rest it enters
/// "UpState0", which ends in "UpState1"; "Down" then leads to "DownState0" and on to
/// "DownState1".
void buildLift(Scene& scene) {
    GameObject& lift = scene.createObject("Cube");
    Animator& animator = lift.addComponent<Animator>();
    animator.addState("Rest");
    // The way up takes two seconds, one in each state, and then stops in "Top", which has no
    // duration and is left only by "Down". The way down mirrors it and ends in "Rest".
    animator.addState("UpState0", 1.0f, "UpState1");
    animator.addState("UpState1", 1.0f, "Top");
    animator.addState("Top");
    animator.addState("DownState0", 1.0f, "DownState1");
    animator.addState("DownState1", 1.0f, "Rest");
    animator.addTransition("Rest", "Up", "UpState0");
    animator.addTransition("Top", "Down", "DownState0");
    lift.addComponent<StateMachineDispatcher>();
    lift.addComponent<VerticalMovement>();
    CubeLabel& label = lift.addComponent<CubeLabel>();
    GameObject& text = scene.createObject("Label", &lift);
    label.textMesh = &text.addComponent<TextMesh>();
}

TEST_F(MovingPlatformsTest, TapsAlternateAndTheLabelFollowsTheState) {
    load(buildLift);
    GameObject& lift = at("Cube");
    auto& movement = *lift.getComponent<VerticalMovement>();
    auto& animator = *lift.getComponent<Animator>();
    const TextMesh& label = *at("Cube/Label").getComponent<TextMesh>();
    // One frame lets the animator settle in "Rest", the only state that answers the "Up" trigger.
    frames(1);

    movement.onTapped();
    EXPECT_TRUE(animator.isTriggerSet("Up"));
    frames(1);
    EXPECT_EQ(animator.currentStateFullName(), "Base.UpState0");
    EXPECT_EQ(label.text, "Up");
    EXPECT_EQ(movement.dir, VerticalMovement::Direction::Down);
    // Tapped while the lift is still rising. "UpState0" has no transition for "Down", so the
    // trigger stays set until a state that uses it is reached.
    movement.onTapped();
    EXPECT_TRUE(animator.isTriggerSet("Down"));

    // The "Down" waits for "Top"; the way down passes "Base.DownState1".
    e().runFor(2.5f);
    EXPECT_TRUE(animator.isInState("DownState0"));
    e().runFor(1.0f);
    EXPECT_EQ(animator.currentStateFullName(), "Base.DownState1");
    EXPECT_EQ(label.text, "Down");
    EXPECT_EQ(movement.dir, VerticalMovement::Direction::Up);
    movement.onTapped();
    EXPECT_TRUE(animator.isTriggerSet("Up"));
}

TEST_F(MovingPlatformsTest, AnUpStateAddsItsSpeedToTheLiftsOwnRise) {
    load([](Scene& scene) {
        GameObject& cube = scene.createObject("Cube");
        // Tipped 90 degrees about z: its own up axis points along world -x.
        cube.transform().setLocalEulerAngles({0, 0, 90});
        Animator& animator = cube.addComponent<Animator>();
        // The first state added is the one the animator starts in, so the cube rises without a
        // trigger. It has no duration and does not end during the test.
        animator.addState("UpState0");
        cube.addComponent<StateMachineDispatcher>();
        cube.addComponent<VerticalMovement>();
        cube.addComponent<UpState0>().speed = 0.5f;
        cube.addComponent<CubeLabel>();
    });
    GameObject& cube = at("Cube");
    e().runFor(2.0f);
    // 1 unit a second along its own up axis, plus 0.5 a second straight up.
    const glm::vec3 p = cube.transform().position();
    // Over 2 seconds the lift's own rise of 1 unit a second gives -2 on x, and the added 0.5 a
    // second gives 1 on y. Had both followed the same axis, one of the two would be near zero.
    EXPECT_NEAR(p.x, -2.0f, 0.05f);
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // The label receiver has no label: told, and nothing else happens.
    EXPECT_FALSE(warnings_.empty());
}

TEST_F(MovingPlatformsTest, DirectionStatesTravelTheWorldsAxesWhateverTheirTurn) {
    struct Case {
        const char* component;
        glm::vec3 way;
    };
    const Case cases[] = {
        {"NorthState", {0, 0, 1}}, {"SouthState", {0, 0, -1}}, {"EastState", {1, 0, 0}},
        {"WestState", {-1, 0, 0}}, {"UpState", {0, 1, 0}},     {"DownState0", {0, -1, 0}},
    };
    for (const Case& c : cases) {
        load([&c](Scene& scene) {
            GameObject& cube = scene.createObject("Cube");
            // A turn about all three axes, so movement along the object's own axes would miss
            // every expected direction.
            cube.transform().setLocalEulerAngles({30, 120, 45});
            Animator& animator = cube.addComponent<Animator>();
            // The component's name doubles as the state's name; that match is what makes the
            // component active in this state.
            std::string state = c.component;
            animator.addState(state);
            cube.addComponent<StateMachineDispatcher>();
            auto* mover = dynamic_cast<DirectionState*>(cube.addComponent(c.component));
            ASSERT_NE(mover, nullptr) << c.component;
            mover->speed = 2.0f;
        });
        GameObject& cube = at("Cube");
        const glm::vec3 from = cube.transform().position();
        e().runFor(1.0f);
        const glm::vec3 moved = cube.transform().position() - from;
        // The length of the difference checks direction and distance together: at speed 2 for one
        // second, "EastState" must end near (2, 0, 0) from its start.
        EXPECT_NEAR(glm::length(moved - c.way * 2.0f), 0.0f, 0.05f) << c.component;
    }
}

TEST_F(MovingPlatformsTest, ACarrierTakesAlongWhatEntersAndLetsItGoAtTheTop) {
    load([](Scene& scene) {
        GameObject& carrier = scene.createObject("Zattera");
        carrier.transform().setLocalPosition({10, 0, 0});
        carrier.addComponent<HoldCharacter>();
        GameObject& holder = scene.createObject("Sostegno");
        holder.transform().setLocalPosition({0, 5, 0});
        GameObject& rider = scene.createObject("Passeggero", &holder);
        rider.transform().setLocalPosition({1, -4, 2});
    });
    GameObject& carrier = at("Zattera");
    GameObject& rider = at("Passeggero");
    HoldCharacter& hold = *carrier.getComponent<HoldCharacter>();

    // The trigger callbacks are called directly, so no colliders or physics steps are involved.
    hold.onTriggerEnter(rider);
    EXPECT_EQ(rider.parent(), &carrier);
    // The holder at (0, 5, 0) plus the local offset (1, -4, 2) gives (1, 1, 2). Changing the
    // parent must keep this world position; only the carrier's later moves shift the rider.
    EXPECT_EQ(rider.transform().position(), glm::vec3(1, 1, 2));
    carrier.transform().setPosition({10, 3, 0});
    EXPECT_EQ(rider.transform().position(), glm::vec3(1, 4, 2));

    // It was the child of another object before: it leaves to the top level.
    hold.onTriggerExit(rider);
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_EQ(rider.transform().position(), glm::vec3(1, 4, 2));
    // The carrier drops back by 3 and the rider stays, which shows that the link is really cut.
    carrier.transform().setPosition({10, 0, 0});
    EXPECT_EQ(rider.transform().position(), glm::vec3(1, 4, 2));

    // What carries the carrier is never taken along: the tree would loop.
    GameObject& holder = at("Sostegno");
    // Now the carrier is a child of the holder. Were the holder made a child of the carrier in
    // turn, each would be the other's ancestor, so its parent must remain null.
    carrier.setParent(&holder);
    hold.onTriggerEnter(holder);
    EXPECT_EQ(holder.parent(), nullptr);
}

TEST_F(MovingPlatformsTest, ThePlayerRidesTheFerryAndStepsOff) {
    RoomsLayout layout;
    layout.ground = 0.0f;
    RoomsPlatform ferry;
    ferry.kind = RoomsPlatform::Kind::Ferry;
    ferry.name = "Carrello";
    // With a thickness of 0.25 the centre at 0.125 puts the underside on the ground at 0 and the
    // deck at 0.25.
    ferry.centre = {0, 0.125f, 0};
    ferry.size = {3, 0.25f, 3};
    ferry.direction = "east";
    ferry.speed = 2.0f;
    ferry.seconds = 3.0f;
    layout.platforms.push_back(ferry);
    load([&layout](Scene& scene) {
        buildRoomsGeometry(scene, layout);
        GameObject& player = scene.createObject("FPSController");
        player.transform().setLocalPosition({0, 1.3f, 0});
        auto& body = player.addComponent<CapsuleCollider>();
        body.radius = 0.4f;
        body.height = 1.8f;
        // Kinematic, so gravity does not move the player; any travel measured below comes from
        // riding the cart.
        player.addComponent<Rigidbody>().isKinematic = true;
    });
    GameObject& player = at("FPSController");
    GameObject& cart = at("Stanze/Carrello");
    // Here the parent is set by the physics step noticing the contact, not by a direct call, which
    // takes a few frames.
    frames(3);
    EXPECT_EQ(player.parent(), &cart);
    e().runFor(1.5f);
    // 2 units a second for 1.5 seconds gives 3, and the run stays within the ferry's 3 seconds in
    // one direction. The tolerance leaves room for the frames run before.
    EXPECT_NEAR(cart.transform().position().x, 3.0f, 0.1f);
    EXPECT_NEAR(player.transform().position().x, 3.0f, 0.1f);

    // Moved off the cart by hand, the player stays where it was put.
    player.transform().setPosition({20, 1.3f, 0});
    frames(3);
    EXPECT_EQ(player.parent(), nullptr);
    // The cart keeps moving during this second, so a player still attached would drift away from
    // 20; hence the very tight tolerance.
    e().runFor(1.0f);
    EXPECT_NEAR(player.transform().position().x, 20.0f, 1e-4f);
}

TEST_F(MovingPlatformsTest, TheRoomsLiftRisesAndComesBackAtEachTap) {
    RoomsLayout layout;
    RoomsPlatform lift;
    lift.name = "Montacarichi";
    lift.centre = {0, 0.125f, 0};
    // The kind is left at its default, which is the tapped lift. Its top position is the starting
    // height plus the rise: 0.125 + 2 = 2.125.
    lift.rise = 2.0f;
    layout.platforms.push_back(lift);
    load([&layout](Scene& scene) { buildRoomsGeometry(scene, layout); });
    GameObject& platform = at("Stanze/Montacarichi");
    frames(1);
    platform.getComponent<VerticalMovement>()->onTapped();
    // Three seconds are enough for the whole way, so the position is read after the platform has
    // stopped and the next tap finds it ready to go down.
    e().runFor(3.0f);
    EXPECT_NEAR(platform.transform().position().y, 2.125f, 0.05f);
    EXPECT_EQ(at("Stanze/Montacarichi/Etichetta").getComponent<TextMesh>()->text, "Up");
    platform.getComponent<VerticalMovement>()->onTapped();
    e().runFor(3.0f);
    // Back at the starting height, not merely lower: the way down must undo the full rise.
    EXPECT_NEAR(platform.transform().position().y, 0.125f, 0.05f);
    EXPECT_EQ(at("Stanze/Montacarichi/Etichetta").getComponent<TextMesh>()->text, "Down");
}

}  // namespace
}  // namespace castelli
