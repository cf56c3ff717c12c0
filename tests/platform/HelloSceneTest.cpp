// Hello scene: the first test to read. A component that records every moment it receives
// shows the order in which the engine calls game code, inside one scene load and one frame.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace castelli {
namespace {

// Records engine callbacks as "label moment" lines and compares the whole list, so a missing,
// extra or misplaced call fails the test. Recorder writes to this shared vector, and the
// HelloScene fixture empties it and registers two scenes whose builders attach recorders. Tests
// load a scene, usually clear the log to drop the creation entries, then run a frame or change
// objects and compare.
std::vector<std::string> gLog;

class Recorder : public ComponentOf<Recorder> {
  public:
    Recorder() = default;
    explicit Recorder(std::string l) : label(std::move(l)) {}
    std::string label;
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate(float) override { note("fixed"); }
    void update(float) override {
        note("update");
        // Destruction is deferred, so the lookup right after it still succeeds and logs 1; disable
        // and destroy are logged later in the frame.
        if (destroySelfInUpdate) {
            engine().destroy(gameObject());
            note("still found: " + std::to_string(engine().find(gameObject().name()) != nullptr));
        }
        if (!invokeInUpdate.empty()) {
            invoke(invokeInUpdate, 0.0f);
            // Makes the request one-shot; otherwise another call would be scheduled in every
            // update.
            invokeInUpdate.clear();
        }
    }
    void onSceneLoaded(std::string_view scene) override { note("loaded " + std::string(scene)); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("Ping"); }

    bool destroySelfInUpdate = false;
    std::string invokeInUpdate;

  private:
    void note(const std::string& what) { gLog.push_back(label + " " + what); }
};
CASTELLI_REGISTER_COMPONENT(Recorder, [](auto& ops) { ops.add("Ping", &Recorder::Ping); });

Recorder& addRecorder(GameObject& o, std::string label) {
    // The label goes through the constructor because awake can run inside addComponent; set
    // afterwards, it would be missing from the first entries.
    return o.addComponent<Recorder>(std::move(label));
}

class HelloScene : public EngineTest {
  protected:
    void SetUp() override {
        // Must come first: it creates the engine that e() returns below.
        EngineTest::SetUp();
        gLog.clear();
        // The builder runs when the scene is loaded, not here. Parent gets its recorder before
        // Child exists, which gives the P before C order in the logs.
        e().scenes().add("Hello", 0, [](Scene& s) {
            GameObject& parent = s.createObject("Parent");
            addRecorder(parent, "P");
            GameObject& child = s.createObject("Child", &parent);
            addRecorder(child, "C");
        });
        e().scenes().add("Other", 1, [](Scene& s) { addRecorder(s.createObject("Other"), "O"); });
    }
};

TEST_F(HelloScene, LoadRunsCreationParentFirstThenSceneLoaded) {
    ASSERT_TRUE(e().loadSceneNow("Hello"));
    // Awake and enable come as a pair for one object before the next is built; the loaded message
    // waits until the whole scene exists.
    EXPECT_EQ(gLog, (std::vector<std::string>{"P awake", "P enable", "C awake", "C enable",
                                              "P loaded Hello", "C loaded Hello"}));
}

TEST_F(HelloScene, OneFrameRunsItsStepsInOrder) {
    e().loadSceneNow("Hello");
    gLog.clear();
    e().find("Parent")->getComponent<Recorder>()->invokeInUpdate = "Ping";           // step 4
    e().find("Parent/Child")->getComponent<Recorder>()->destroySelfInUpdate = true;  // step 5

    e().runFrame(0.02f);  // exactly one physics step

    // P asks for Ping during its own update with zero delay, yet the call comes after C has
    // updated: a delayed call does not run on the spot.
    EXPECT_EQ(gLog, (std::vector<std::string>{
                        "P start", "C start",                        // before the first step
                        "P fixed", "C fixed",                        // 2. fixed step
                        "P update", "C update", "C still found: 1",  // 3. each frame
                        "P Ping",                                    // 4. delayed call
                        "C disable", "C destroy",                    // 5. deferred destroy
                    }));
    EXPECT_EQ(e().find("Parent/Child"), nullptr);
}

TEST_F(HelloScene, StartComesOnceBeforeTheFirstUpdateOfAnObjectMadeLater) {
    e().loadSceneNow("Hello");
    // Uses up the start calls of P and C, so that L start is the only one in the later log.
    frames(1);
    gLog.clear();
    GameObject& late = scene().createObject("Late");
    addRecorder(late, "L");
    EXPECT_EQ(gLog, (std::vector<std::string>{"L awake", "L enable"}));
    gLog.clear();
    e().runFrame(0.001f);  // no physics step in this frame
    // L starts before P updates, although L updates last: pending starts run ahead of the whole
    // update pass.
    EXPECT_EQ(gLog, (std::vector<std::string>{"L start", "P update", "C update", "L update"}));
}

TEST_F(HelloScene, InactiveObjectsWaitForTheirCreationMoments) {
    e().scenes().add("Hidden", 2, [](Scene& s) {
        GameObject& panel = s.createObject("Panel");
        panel.setActive(false);
        // The label itself is active, but its inactive parent is enough to hold back awake and
        // enable.
        addRecorder(s.createObject("Label", &panel), "L");
    });
    e().loadSceneNow("Hidden");
    EXPECT_EQ(gLog, (std::vector<std::string>{}));
    EXPECT_EQ(e().find("Panel"), nullptr);
    GameObject* panel = e().findByName("Panel", true);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    panel->setActive(false);
    panel->setActive(true);
    // Awake comes once, at the first activation, while enable and disable repeat. There is no
    // start because no frame has run.
    EXPECT_EQ(gLog, (std::vector<std::string>{"L awake", "L enable", "L disable", "L enable"}));
}

TEST_F(HelloScene, SceneChangeDestroysTheOldSceneAndKeepsPersistentObjects) {
    e().loadSceneNow("Hello");
    GameObject* parent = e().find("Parent");
    // Marking the parent keeps its child too, so neither logs disable or destroy below.
    e().dontDestroyOnLoad(*parent);
    gLog.clear();
    e().loadSceneNow("Other");
    // The new scene's objects hear about the load first, then the persistent ones, which are not
    // woken again.
    EXPECT_EQ(gLog, (std::vector<std::string>{"O awake", "O enable", "O loaded Other",
                                              "P loaded Other", "C loaded Other"}));
    EXPECT_EQ(e().find("Parent/Child")->name(), "Child");
    EXPECT_EQ(e().activeSceneName(), "Other");
}

}  // namespace
}  // namespace castelli
