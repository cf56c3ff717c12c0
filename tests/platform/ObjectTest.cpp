// Paths, handles, template copies and transforms.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

class Marker : public ComponentOf<Marker> {
  public:
    int awakes = 0;
    void awake() override { ++awakes; }
    void Hit() {}
};
CASTELLI_REGISTER_COMPONENT(Marker, [](auto& ops) { ops.add("Hit", &Marker::Hit); });

class Paths : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Hidden/Canvas (inactive copy) comes first in hierarchy order; the active one is nested.
        GameObject& hidden = scene().createObject("Hidden");
        scene().createObject("Canvas", &hidden);
        hidden.setActive(false);
        GameObject& world = scene().createObject("World");
        GameObject& canvas = scene().createObject("Canvas", &world);
        GameObject& panel = scene().createObject("Panel", &canvas);
        scene().createObject("Risposta 1", &panel);
        GameObject& closed = scene().createObject("Button (1)", &panel);
        closed.setActive(false);
        scene().createObject("sant'angelo", &closed);
    }
};

TEST_F(Paths, FirstNameAmongActiveObjectsLaterNamesAmongAllChildren) {
    struct Case {
        const char* path;
        const char* expectName;  // nullptr: not found
    };
    const Case cases[] = {
        {"Canvas/Panel/Risposta 1", "Risposta 1"},  // first name at any depth, active only
        {"Canvas/Panel/Button (1)", "Button (1)"},  // inactive child found by path
        {"Canvas/Panel/Button (1)/sant'angelo", "sant'angelo"},
        {"Button (1)", nullptr},  // inactive first name is not found
        {"Panel/Risposta 1", "Risposta 1"},
        {"/World/Canvas", "Canvas"},  // leading slash: top level only
        {"/Canvas", nullptr},
        {"Canvas/panel", nullptr},           // exact case
        {"Canvas/Panel/Risposta", nullptr},  // exact, no prefix match
        {"Canvas/Panel/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        GameObject* found = e().find(c.path);
        if (c.expectName) {
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->name(), c.expectName) << c.path;
        } else {
            EXPECT_EQ(found, nullptr) << c.path;
        }
    }
    EXPECT_EQ(e().find("Canvas")->parent()->name(), "World");
}

TEST_F(Paths, DestroyedObjectIsFoundUntilTheEndOfTheFrameAndItsHandleDies) {
    GameObject* panel = e().find("Canvas/Panel");
    const ObjectRef ref = panel->ref();
    const ObjectRef childRef = panel->child("Risposta 1")->ref();
    e().destroy(panel);
    EXPECT_EQ(e().find("Canvas/Panel"), panel);
    frames(1);
    EXPECT_EQ(e().find("Canvas/Panel"), nullptr);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(childRef.alive());
    // A new object may reuse the slot; the old handle stays dead.
    GameObject& fresh = scene().createObject("Fresh");
    EXPECT_FALSE(ref.alive());
    EXPECT_TRUE(fresh.ref().alive());
}

TEST_F(Paths, TagsNamesAndCounts) {
    e().find("Risposta 1")->setTag("Cube");
    e().findByName("sant'angelo", true)->setTag("Cube");
    EXPECT_EQ(e().findWithTag("Cube")->name(), "Risposta 1");
    EXPECT_EQ(e().findAllWithTag("Cube").size(), 1u);  // the other is inactive
    EXPECT_EQ(e().findAllByName("Canvas").size(), 2u);
    EXPECT_EQ(e().findAllByName("Canvas", false).size(), 1u);
}

TEST_F(EngineTest, TemplateCopiesAreNamedCloneAndGetCreationMoments) {
    GameObject& pad = scene().createTemplate("A");
    pad.addComponent<Marker>();
    GameObject& label = scene().createObject("Letter", &pad);
    label.addComponent<Button>().bind(pad, "Marker", "Hit");
    EXPECT_EQ(pad.getComponent<Marker>()->awakes, 0);
    EXPECT_EQ(e().find("A"), nullptr) << "templates are never found";

    GameObject& copy = e().instantiate(pad, glm::vec3(3, 0, 4), quatFromEuler({0, 90, 0}));
    EXPECT_EQ(copy.name(), "A(Clone)");
    EXPECT_EQ(copy.child("Letter")->name(), "Letter");
    EXPECT_EQ(copy.getComponent<Marker>()->awakes, 1);
    EXPECT_EQ(pad.getComponent<Marker>()->awakes, 0);
    EXPECT_EQ(copy.transform().position(), glm::vec3(3, 0, 4));
    EXPECT_FALSE(copy.isTemplate());
    // The binding inside the template now points at the copy.
    EXPECT_EQ(copy.child("Letter")->getComponent<Button>()->onClick[0].target.get(), &copy);

    GameObject& again = e().instantiate(copy);
    EXPECT_EQ(again.name(), "A(Clone)(Clone)");
    EXPECT_EQ(e().findAllByName("A(Clone)").size(), 1u);
}

TEST(Transforms, EulerAnglesRoundTripInto0To360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 reported;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 270}, {45, 180, 270}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{89, 10, 0}, {89, 10, 0}},
        {{90, 30, 0}, {90, 30, 0}},  // straight down: roll folds into yaw, kept 0
        {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 out = eulerFromQuat(quatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
            float diff = std::abs(out[i] - c.reported[i]);
            diff = std::min(diff, 360.0f - diff);
            EXPECT_LT(diff, 0.05f) << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", "
                                   << c.in.z << ") gave " << out[i];
        }
        // The reported angles make the same rotation.
        EXPECT_GT(std::abs(glm::dot(quatFromEuler(out), quatFromEuler(c.in))), 0.99999f);
    }
}

TEST(Transforms, AxesFollowTheLeftHandedConvention) {
    const auto near = [](glm::vec3 a, glm::vec3 b) {
        return glm::all(glm::epsilonEqual(a, b, 1e-5f));
    };
    EXPECT_TRUE(near(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));   // yaw right
    EXPECT_TRUE(near(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));  // pitch down
    // Yaw, then pitch about the turned right axis: q = qY * qX * qZ.
    const glm::vec3 f = quatFromEuler({30, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_TRUE(near(f, {std::cos(glm::radians(30.0f)), -0.5f, 0}));
}

TEST_F(EngineTest, WorldPlacementThroughParentsAndReparenting) {
    GameObject& carrier = scene().createObject("Carrier");
    carrier.transform().setPosition({10, 0, 0});
    carrier.transform().setEulerAngles({0, 90, 0});
    GameObject& rider = scene().createObject("Rider");
    rider.transform().setPosition({10, 1, 5});

    rider.setParent(&carrier, true);  // keeps its place in the world
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(rider.transform().position(), glm::vec3(10, 1, 5), 1e-4f)));
    carrier.transform().translate({0, 2, 0}, Space::World);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(rider.transform().position(), glm::vec3(10, 3, 5), 1e-4f)));

    rider.setParent(nullptr, true);  // back to the top level of the scene, same place
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_EQ(scene().rootObjects().back(), &rider);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(rider.transform().position(), glm::vec3(10, 3, 5), 1e-4f)));

    carrier.setParent(&rider);
    rider.setParent(&carrier);  // would make a loop: refused with a warning
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_EQ(warnings_.size(), 1u);
}

}  // namespace
}  // namespace castelli
