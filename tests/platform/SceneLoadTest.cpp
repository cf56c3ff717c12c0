// Immediate, background and build-index loads, and an object kept across them.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace castelli {
namespace {

// Requests a load from its update, the way game buttons and timers do.
class Loader : public ComponentOf<Loader> {
  public:
    // An empty target and a negative targetIndex mean that nothing is asked for. If both are set,
    // the name goes first and the index waits for the next update.
    std::string target;
    int targetIndex = -1;
    bool background = false;
    int updates = 0;
    void update(float) override {
        ++updates;
        if (!target.empty()) {
            // The request is cleared right after it is made; otherwise a loader that stays live
            // would ask again in the next frame.
            background ? engine().loadSceneAsync(target) : engine().loadScene(target);
            target.clear();
        } else if (targetIndex >= 0) {
            engine().loadScene(targetIndex);
            targetIndex = -1;
        }
    }
};

// Records the scene names in the order in which the loads are announced.
class Counter : public ComponentOf<Counter> {
  public:
    std::vector<std::string> loads;
    void onSceneLoaded(std::string_view name) override { loads.emplace_back(name); }
};

class SceneLoads : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered out of order: the position decides the build index.
        e().scenes().add("Home", 1,
                         [](Scene& s) { s.createObject("HomeRoot").addComponent<Loader>(); });
        e().scenes().add("Animate Panel", 0,
                         [](Scene& s) { s.createObject("MenuRoot").addComponent<Loader>(); });
        // Positions only sort the scenes, and gaps close up: positions 0, 1 and 5 become build
        // indices 0, 1 and 2.
        e().scenes().add("sant'angelo dei lombardi", 5, [](Scene& s) { s.createObject("Rooms"); });
    }
    // Looks the loader up anew on each call, because a load replaces the scene and its loader with
    // it. It must not be called in the scene that has only Rooms, where the search finds none.
    Loader& loader() { return *e().findObjectOfType<Loader>(); }
};

TEST_F(SceneLoads, BuildOrderFollowsPositions) {
    EXPECT_EQ(e().scenes().at(0)->name, "Animate Panel");
    EXPECT_EQ(e().scenes().at(1)->name, "Home");
    EXPECT_EQ(e().scenes().buildIndexOf("sant'angelo dei lombardi"), 2);
    EXPECT_EQ(e().scenes().at(3), nullptr);
}

TEST_F(SceneLoads, ImmediateLoadHappensAtTheEndOfTheFrame) {
    e().loadSceneNow("Animate Panel");
    loader().target = "Home";
    e().runFrame();
    EXPECT_EQ(e().activeSceneName(), "Home");
    EXPECT_NE(e().find("HomeRoot"), nullptr);
    EXPECT_EQ(e().find("MenuRoot"), nullptr);
}

TEST_F(SceneLoads, BackgroundLoadReplacesTheSceneInALaterFrame) {
    e().loadSceneNow("Animate Panel");
    loader().target = "Home";
    loader().background = true;
    e().runFrame();
    EXPECT_EQ(e().activeSceneName(), "Animate Panel") << "never in the frame that asked";
    EXPECT_TRUE(e().loadPending());
    // Copied out now, since the loader is gone once the next frame has replaced the scene.
    const int updatesBefore = loader().updates;
    e().runFrame();
    EXPECT_EQ(e().activeSceneName(), "Home");
    EXPECT_FALSE(e().loadPending());
    EXPECT_EQ(updatesBefore, 1);  // the old scene stayed live for the whole first frame
}

TEST_F(SceneLoads, LoadByBuildIndexAndUnknownNames) {
    e().loadSceneNow("Home");
    loader().targetIndex = 0;
    e().runFrame();
    EXPECT_EQ(e().activeSceneName(), "Animate Panel");
    EXPECT_EQ(e().activeScene().buildIndex(), 0);

    // With three scenes registered, index 7 is out of range. Each refused request leaves one
    // warning and the current scene in place.
    e().loadScene("Nowhere");
    e().loadScene(7);
    e().runFrame();
    EXPECT_EQ(e().activeSceneName(), "Animate Panel");
    EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(SceneLoads, PersistentObjectIsKeptAndHearsEveryLoad) {
    e().loadSceneNow("Animate Panel");
    GameObject& keeper = scene().createObject("Risposta_object");
    auto& counter = keeper.addComponent<Counter>();
    e().dontDestroyOnLoad(keeper);
    // The reference can be asked whether its object still lives, which a plain pointer could not
    // answer after the destroy below.
    const ObjectRef ref = keeper.ref();

    loader().target = "Home";
    e().runFrame();  // immediate
    loader().target = "sant'angelo dei lombardi";
    loader().background = true;
    // The first frame makes the request and the second carries it out.
    frames(2);  // background
    // Called directly because the current scene has no loader to ask through. The counter was
    // attached after the first load, so the expected list starts with Home.
    e().loadScene(0);
    e().runFrame();  // build index

    ASSERT_TRUE(ref.alive());
    EXPECT_EQ(counter.loads,
              (std::vector<std::string>{"Home", "sant'angelo dei lombardi", "Animate Panel"}));
    EXPECT_EQ(e().find("Risposta_object"), ref.get());

    e().destroy(ref.get());
    e().runFrame();
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(e().find("Risposta_object"), nullptr);
}

}  // namespace
}  // namespace castelli
