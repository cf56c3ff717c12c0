// The physics of a scene: the world is built from the objects' collider, rigid-body and
// character components, follows their lifecycles and transforms, and reports contacts, taps and
// the script's `touch` back to the objects.
#include <gtest/gtest.h>

#include <functional>

#include "platform/EngineFixture.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/script/ScriptHooks.h"

namespace castelli {
namespace {

/// Records the contact and tap moments its object receives, as "enter Pad", "tap" ...
class ContactLog : public ComponentOf<ContactLog> {
  public:
    std::vector<std::string> seen;
    void onTriggerEnter(GameObject& other) override { seen.push_back("enter " + other.name()); }
    void onTriggerExit(GameObject& other) override { seen.push_back("exit " + other.name()); }
    void onCollisionEnter(GameObject& other) override { seen.push_back("hit " + other.name()); }
    void onTapped() override { seen.push_back("tap"); }
};

GameObject& solid(Scene& scene, std::string name, glm::vec3 position, glm::vec3 scale) {
    GameObject& object = scene.createObject(std::move(name));
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    object.addComponent<BoxCollider>();
    return object;
}

class PhysicsSceneTest : public EngineTest {
  protected:
    /// Loads a room: a 20 x 20 floor tile whose top is at y 0 (a scaled box with its centre
    /// below the object, as the dungeon's tiles are), plus what `extra` adds.
    void loadRoom(std::function<void(Scene&)> extra = {}) {
        e().scenes().add("Stanza", 0, [extra](Scene& scene) {
            GameObject& floor = scene.createObject("Floor");
            floor.transform().setLocalScale({20.0f, 0.2f, 20.0f});
            floor.addComponent<BoxCollider>().center = {0.0f, -0.5f, 0.0f};
            if (extra) extra(scene);
        });
        ASSERT_TRUE(e().loadSceneNow("Stanza"));
        physics_ = physicsOf(e().activeScene());
        ASSERT_NE(physics_, nullptr);
    }

    /// The name of what a ray straight down from high above (x, z) hits first, "" for nothing.
    std::string hitBelow(float x, float z) {
        const auto hit = physics_->rayCast({x, 50.0f, z}, {0, -1, 0}, 100.0f);
        return hit && hit->object ? hit->object->name() : "";
    }

    static GameObject& player(Scene& scene, glm::vec3 position) {
        GameObject& body = scene.createObject("Player");
        body.transform().setLocalPosition(position);
        CharacterController& capsule = body.addComponent<CharacterController>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        body.addComponent<ContactLog>();
        return body;
    }

    /// One physics step of the frame loop: the body presses down, then the frame runs.
    void stepStanding(int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            if (auto* capsule = e().findObjectOfType<CharacterController>())
                capsule->move({0.0f, -0.1f, 0.0f});
            frames(1);
        }
    }

    PhysicsScene* physics_ = nullptr;
};

TEST_F(PhysicsSceneTest, HelloPhysics) {
    // A crate dropped on the floor lands on its top (y 0): the tile's scale and centre give the
    // world box; the crate's transform and velocity follow its body; both hear the collision.
    loadRoom([](Scene& scene) {
        GameObject& crate = solid(scene, "Crate", {0.0f, 3.0f, 0.0f}, glm::vec3(1.0f));
        crate.addComponent<Rigidbody>().mass = 2.0f;
        crate.addComponent<ContactLog>();
        // Templates are never in the world.
        GameObject& stamp = scene.createTemplate("Stamp");
        stamp.transform().setLocalPosition({-5.0f, 1.0f, 5.0f});
        stamp.addComponent<BoxCollider>();
    });
    GameObject& floor = *e().find("Floor");
    floor.addComponent<ContactLog>();
    EXPECT_EQ(hitBelow(-5.0f, 5.0f), "Floor");
    EXPECT_NEAR(physics_->rayCast({-5, 5, 5}, {0, -1, 0}, 10.0f)->point.y, 0.0f, 1e-4f);

    e().runFor(2.0f);
    GameObject& crate = *e().find("Crate");
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(crate.getComponent<Rigidbody>()->velocity), 0.0f, 0.05f);
    EXPECT_EQ(crate.getComponent<ContactLog>()->seen, std::vector<std::string>{"hit Floor"});
    EXPECT_EQ(floor.getComponent<ContactLog>()->seen, std::vector<std::string>{"hit Crate"});
}

TEST_F(PhysicsSceneTest, CollidersFollowTheLifecycleOfTheirObjects) {
    loadRoom([](Scene& scene) {
        solid(scene, "Wall", {3.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
        solid(scene, "Hidden", {6.0f, 1.0f, 0.0f}, glm::vec3(1.0f)).setActive(false);
    });
    GameObject& wall = *e().find("Wall");
    GameObject& hidden = *e().findByName("Hidden", true);
    EXPECT_EQ(hitBelow(3, 0), "Wall");
    EXPECT_EQ(hitBelow(6, 0), "Floor") << "an inactive object is not in the world";

    hidden.setActive(true);
    EXPECT_EQ(hitBelow(6, 0), "Hidden") << "activated, it joins at once";
    wall.setActive(false);
    EXPECT_EQ(hitBelow(3, 0), "Floor");
    wall.setActive(true);
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(hitBelow(3, 0), "Floor") << "a switched-off collider is out";
    wall.getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(hitBelow(3, 0), "Wall");

    // Made during play, copied from a template, destroyed at the end of the frame.
    GameObject& stamp = e().activeScene().createTemplate("Stamp");
    stamp.addComponent<BoxCollider>();
    e().instantiate(stamp, {-4.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(hitBelow(-4, 0), "Stamp(Clone)");
    e().destroy(wall);
    frames(1);
    EXPECT_EQ(hitBelow(3, 0), "Floor");
}

TEST_F(PhysicsSceneTest, TriggerVolumesFollowTheirObjectsAndBothSidesHearThem) {
    loadRoom([](Scene& scene) {
        player(scene, {0.0f, 1.0f, 0.0f});
        GameObject& pad = scene.createTemplate("Pad");
        BoxCollider& volume = pad.addComponent<BoxCollider>();
        volume.size = {1.8f, 2.0f, 1.8f};
        volume.isTrigger = true;
        pad.addComponent<ContactLog>();
    });
    stepStanding(3);
    // Placed far away, then moved by code onto the player after it was made.
    GameObject& pad = e().instantiate(*e().activeScene().findTemplate("Pad"), {8.0f, 1.0f, 8.0f},
                                      glm::quat(1, 0, 0, 0));
    stepStanding(3);
    auto& padSeen = pad.getComponent<ContactLog>()->seen;
    auto& playerSeen = e().find("Player")->getComponent<ContactLog>()->seen;
    EXPECT_TRUE(padSeen.empty());
    pad.transform().setPosition({0.5f, 1.0f, 0.0f});
    stepStanding(3);
    EXPECT_EQ(padSeen, std::vector<std::string>{"enter Player"});
    EXPECT_EQ(playerSeen, std::vector<std::string>{"enter Pad(Clone)"});
    pad.transform().setPosition({-8.0f, 1.0f, 0.0f});
    stepStanding(3);
    EXPECT_EQ(padSeen, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(playerSeen, (std::vector<std::string>{"enter Pad(Clone)", "exit Pad(Clone)"}));
}

TEST_F(PhysicsSceneTest, AStaticColliderMovedByHandIsFollowedWithinASecond) {
    loadRoom([](Scene& scene) {
        for (int i = 0; i < 200; ++i) {
            solid(scene, "Wall" + std::to_string(i), {-9.0f + 0.09f * i, 1.0f, 9.0f},
                  glm::vec3(0.05f));
        }
    });
    GameObject& moved = *e().find("Wall7");
    moved.transform().setPosition({0.0f, 1.0f, 0.0f});
    e().runFor(1.0f);
    EXPECT_EQ(hitBelow(0, 0), "Wall7");
    moved.transform().setPosition({4.0f, 1.0f, 0.0f});
    frames(2);
    EXPECT_EQ(hitBelow(4, 0), "Wall7") << "once seen moving it is followed every step";
}

TEST_F(PhysicsSceneTest, AColliderFollowsWhenItsParentMovesOrItChangesParent) {
    loadRoom([](Scene& scene) {
        GameObject& holder = scene.createObject("Holder");
        GameObject& other = scene.createObject("Other");
        other.transform().setLocalPosition({-6.0f, 0.0f, 0.0f});
        GameObject& box = solid(scene, "Box", {1.0f, 1.0f, 0.0f}, glm::vec3(0.5f));
        box.setParent(&holder, false);
    });
    e().runFor(0.1f);
    ASSERT_EQ(hitBelow(1, 0), "Box");
    // Only the parent moves: the box's own transform is untouched.
    e().find("Holder")->transform().setLocalPosition({0.0f, 0.0f, 5.0f});
    e().runFor(1.0f);
    EXPECT_EQ(hitBelow(1, 5), "Box");
    EXPECT_EQ(hitBelow(1, 0), "Floor");
    // A new parent, keeping the local place, moves it in the world too.
    e().find("Holder/Box")->setParent(e().find("Other"), false);
    frames(2);
    EXPECT_EQ(hitBelow(-5, 0), "Box");
    EXPECT_EQ(hitBelow(1, 5), "Floor");
}

TEST_F(PhysicsSceneTest, TheCapsuleFollowsItsObjectWhenCodeMovesIt) {
    loadRoom([](Scene& scene) { player(scene, {0.0f, 1.0f, 0.0f}); });
    stepStanding(5);
    GameObject& body = *e().find("Player");
    EXPECT_NEAR(body.transform().position().y, 0.92f, 0.01f);
    body.transform().setPosition({3.0f, 2.0f, -2.0f});
    stepStanding(30);
    EXPECT_NEAR(body.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.transform().position().y, 0.92f, 0.01f);
    EXPECT_NEAR(body.transform().position().z, -2.0f, 1e-4f);
}

/// In its fixed step, reads the player's body, slides the gate across the way, reads the body
/// again and walks the player 2 units along +x, as a game script might in one step.
class GateCloser : public ComponentOf<GateCloser> {
  public:
    float reachedX = 0.0f;
    bool done = false;
    void fixedUpdate(float dt) override {
        if (done) return;
        CharacterController& capsule = *engine().findObjectOfType<CharacterController>();
        (void)capsule.isGrounded();
        engine().find("Gate")->transform().setPosition({1.2f, 1.0f, 0.0f});
        (void)capsule.velocity();
        capsule.move({2.0f, 0.0f, 0.0f}, {}, dt);
        reachedX = capsule.transform().position().x;
        done = true;
    }
};

TEST_F(PhysicsSceneTest, AColliderMovedAfterTheBodyWasReadIsSeenByTheNextQuery) {
    // A kinematic gate, 0.4 thick across x: at x 1.2 its near face is at x 1.
    loadRoom([](Scene& scene) {
        player(scene, {0.0f, 1.0f, 0.0f});
        GameObject& gate = solid(scene, "Gate", {6.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 4.0f});
        gate.addComponent<Rigidbody>().isKinematic = true;
    });
    stepStanding(3);
    GameObject& gate = *e().find("Gate");
    GameObject& body = *e().find("Player");
    CharacterController& capsule = *body.getComponent<CharacterController>();

    // Between steps, as a tap comes: moved, the body read, then a cast.
    gate.transform().setPosition({-3.0f, 1.0f, 0.0f});
    (void)capsule.isGrounded();
    EXPECT_EQ(hitBelow(-3.0f, 0.0f), "Gate");
    EXPECT_EQ(hitBelow(6.0f, 0.0f), "Floor");
    // The player moved by code: the body read right after is where its object is.
    body.transform().setPosition({0.5f, 0.92f, 1.0f});
    ASSERT_NE(capsule.body(), nullptr);
    EXPECT_NEAR(capsule.body()->position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(capsule.body()->position().z, 1.0f, 1e-5f);
    body.transform().setPosition({0.0f, 0.92f, 0.0f});

    // In one step: the gate closes after the body was read, and the walk stops at it.
    GateCloser& closer = body.addComponent<GateCloser>();
    frames(2);
    ASSERT_TRUE(closer.done);
    EXPECT_LT(closer.reachedX, 1.0f - 0.4f + 0.05f);
    EXPECT_EQ(hitBelow(1.2f, 0.0f), "Gate");
}

TEST_F(PhysicsSceneTest, ATapHitsTheNearestColliderUnderTheFingerTriggersIncluded) {
    loadRoom([](Scene& scene) {
        GameObject& eye = scene.createObject("Camera");
        eye.transform().setLocalPosition({0.0f, 1.0f, -6.0f});
        eye.addComponent<Camera>().isMain = true;
        // In the line of sight: a box on the layer taps pass through, then a trigger volume,
        // then a wall.
        solid(scene, "Glass", {0.0f, 1.0f, -3.0f}, glm::vec3(1.0f)).setLayer(kIgnoreRaycastLayer);
        GameObject& volume = solid(scene, "Volume", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
        volume.getComponent<BoxCollider>()->isTrigger = true;
        volume.addComponent<ContactLog>();
        solid(scene, "Wall", {0.0f, 1.0f, 3.0f}, glm::vec3(1.0f)).addComponent<ContactLog>();
    });
    const glm::vec2 centre = glm::vec2(e().screenSize()) * 0.5f;
    e().input().queueTap(centre);
    frames(3);
    EXPECT_EQ(e().find("Volume")->getComponent<ContactLog>()->seen,
              std::vector<std::string>{"tap"});
    EXPECT_TRUE(e().find("Wall")->getComponent<ContactLog>()->seen.empty());

    e().find("Volume")->setActive(false);
    e().input().queueTap(centre);
    e().input().queueTap({5.0f, 5.0f}, 1);  // a corner: the floor's far edge is out of sight
    frames(3);
    EXPECT_EQ(e().find("Wall")->getComponent<ContactLog>()->seen, std::vector<std::string>{"tap"});
    EXPECT_FALSE(raycastFromCamera(centre, 2.0f)) << "the wall is 9 units away";
}

TEST_F(PhysicsSceneTest, TouchMovesThePlayerIntoATriggerVolume) {
    loadRoom([](Scene& scene) {
        player(scene, {0.0f, 1.0f, 0.0f});
        GameObject& pad = solid(scene, "Pad", {6.0f, 0.25f, 4.0f}, {1.0f, 0.5f, 1.0f});
        pad.getComponent<BoxCollider>()->isTrigger = true;
        pad.setTag("Lettera");
        solid(scene, "Wall", {-6.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    });
    stepStanding(3);
    const TouchHandler& touch = touchHandler();
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch("Nothing"), "no active object named Nothing");
    EXPECT_EQ(touch("tag:Nothing"), "no active object tagged Nothing");
    EXPECT_EQ(touch("Wall"), "'Wall' has no trigger volume");

    EXPECT_EQ(touch("tag:Lettera"), "");
    stepStanding(2);
    GameObject& body = *e().find("Player");
    EXPECT_EQ(body.getComponent<ContactLog>()->seen, std::vector<std::string>{"enter Pad"});
    EXPECT_NEAR(body.transform().position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(body.transform().position().y, 0.92f, 0.02f) << "still standing on the floor";

    // A volume high above the floor: the capsule is lifted just far enough to reach into it.
    body.transform().setPosition({0.0f, 1.0f, 0.0f});
    e().find("Pad")->transform().setPosition({0.0f, 4.0f, 6.0f});
    stepStanding(2);
    EXPECT_EQ(touch("Pad"), "");
    frames(1);
    EXPECT_EQ(body.getComponent<ContactLog>()->seen,
              (std::vector<std::string>{"enter Pad", "exit Pad", "enter Pad"}));
}

TEST_F(PhysicsSceneTest, KinematicBodiesFollowTheirTransformAndImpulsesMoveOnlyDynamicOnes) {
    loadRoom([](Scene& scene) {
        GameObject& lift = solid(scene, "Lift", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
        lift.addComponent<Rigidbody>().isKinematic = true;
        GameObject& crate = solid(scene, "Crate", {5.0f, 3.0f, 0.0f}, glm::vec3(1.0f));
        crate.addComponent<Rigidbody>().useGravity = false;
    });
    GameObject& lift = *e().find("Lift");
    EXPECT_EQ(hitBelow(0, 0), "Lift");
    lift.transform().setPosition({0.0f, 0.5f, 6.0f});
    EXPECT_EQ(hitBelow(0, 6), "Lift");
    EXPECT_EQ(hitBelow(0, 0), "Floor");

    addImpulse(*lift.getComponent<Rigidbody>(), {0, 0, 10}, {0, 0.5f, 6});
    Rigidbody& crate = *e().find("Crate")->getComponent<Rigidbody>();
    addImpulse(crate, {2, 0, 0}, e().find("Crate")->transform().position());
    frames(2);
    EXPECT_NEAR(crate.velocity.x, 2.0f, 1e-3f) << "1 kg: 2 kg·units/s give 2 units/s";
    EXPECT_EQ(hitBelow(0, 6), "Lift");
}

}  // namespace
}  // namespace castelli
