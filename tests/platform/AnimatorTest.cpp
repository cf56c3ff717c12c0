// Animator states and triggers, the state-method dispatcher, clips, and the audio log.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// These tests build animation data in code, step whole frames, then check the current state, the
// animated values or a log. Lift is the listener: its registration ties methods to state names,
// and StateMachineDispatcher on the same object turns state changes into calls that append to
// gCalls. States and transitions go in before awake, which enters the first state. The vector
// outlives a test, so clear it before comparing calls.
std::vector<std::string> gCalls;

class Lift : public ComponentOf<Lift> {
  public:
    void UpEnter() { gCalls.push_back("UpEnter"); }
    void UpUpdate() { gCalls.push_back("UpUpdate"); }
    void UpExit() { gCalls.push_back("UpExit"); }
    void DownEnter() { gCalls.push_back("DownEnter"); }
};
CASTELLI_REGISTER_COMPONENT(Lift, [](auto& ops) {
    // States are matched here by full name, with the "Base." prefix that addState is not given.
    // One method can serve several states, as UpEnter does for UpState0 and UpState1.
    ops.onState(StateMoment::Enter, {"Base.UpState0", "Base.UpState1"}, &Lift::UpEnter)
        .onState(StateMoment::Update, {"Base.UpState0"}, &Lift::UpUpdate)
        .onState(StateMoment::Exit, {"Base.UpState0"}, &Lift::UpExit)
        .onState(StateMoment::Enter, {"Base.DownState0"}, &Lift::DownEnter);
});

TEST_F(EngineTest, TriggersAndStateEndsMoveTheAnimator) {
    GameObject& o = scene().createObject("Platform");
    auto& anim = o.addComponent<Animator>();
    anim.addState("Idle");
    anim.addState("UpState0", 0.5f, "Idle");
    anim.addState("DownState0");
    anim.addTransition("Idle", "Up", "UpState0");
    anim.addTransition("", "Down", "DownState0");
    anim.awake();  // states were added after creation: enter the first one now
    o.addComponent<Lift>();
    o.addComponent<StateMachineDispatcher>();
    EXPECT_EQ(anim.currentStateFullName(), "Base.Idle");

    gCalls.clear();
    anim.setTrigger("Up");
    frames(1);
    EXPECT_EQ(anim.currentStateFullName(), "Base.UpState0");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"UpEnter", "UpUpdate"}))
        << "the frame that enters a state also runs one update";
    EXPECT_FALSE(anim.isTriggerSet("Up")) << "a used trigger is cleared";
    frames(30);  // 0.5 s: the state ends and goes back to Idle
    EXPECT_TRUE(anim.isInState("Idle"));
    // UpUpdate has been logged many times by now, so just the last entry is checked. Idle has no
    // bound method that could log after UpExit.
    EXPECT_EQ(gCalls.back(), "UpExit");

    anim.setTrigger("Down");  // from any state
    frames(1);
    EXPECT_TRUE(anim.isInState("Base.DownState0"));
    EXPECT_EQ(gCalls.back(), "DownEnter");
}

TEST_F(EngineTest, StateTracksSlideAPanelIn) {
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& option = scene().createObject("Option", &canvas);
    auto& rt = option.addComponent<RectTransform>();
    rt.anchoredPosition = {0, -1080};
    option.setActive(false);
    auto& anim = canvas.addComponent<Animator>();
    anim.addState("Closed");
    AnimatorState& open = anim.addState("Open", 0.5f);
    // Start and end are both 1, so the panel is switched on in the first frame of the state and
    // stays on.
    open.tracks.push_back({"Option", TrackProperty::Active, glm::vec4(1), glm::vec4(1)});
    open.tracks.push_back(
        {"Option", TrackProperty::AnchoredPosition, {0, -1080, 0, 0}, {0, 0, 0, 0}});
    anim.addTransition("Closed", "Option", "Open");
    anim.awake();

    anim.setTrigger("Option");
    frames(1);
    EXPECT_TRUE(option.activeSelf());
    // The entering frame applies the track at time 0, so the panel first shows at its start value.
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -1080);
    // 15 frames are 0.25 s, half the state. Straight-line motion would give -540, but any value
    // between the ends passes.
    frames(15);
    EXPECT_GT(rt.anchoredPosition.y, -1080);
    EXPECT_LT(rt.anchoredPosition.y, 0);
    frames(15);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 0);
}

TEST_F(EngineTest, ClipsPlayByNameAndSoundsAreLogged) {
    GameObject& cube = scene().createObject("Cube");
    auto& animation = cube.addComponent<Animation>();
    animation.addClip("cube", 0.25f)
        .tracks.push_back({"", TrackProperty::LocalScale, glm::vec4(1), glm::vec4(2)});
    EXPECT_TRUE(animation.play("cube"));
    EXPECT_FALSE(animation.play("sphere"));
    // 20 frames are about 0.33 s, past the 0.25 s clip, so it has stopped and left its end value
    // in place.
    frames(20);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(cube.transform().localScale(), glm::vec3(2));
    EXPECT_EQ(animation.playCount(), 1);

    auto& source = cube.addComponent<AudioSource>();
    source.clip = {"right"};
    source.play();
    source.playOneShot({"footstep1"});
    ASSERT_EQ(e().audioLog().size(), 2u);
    EXPECT_EQ(e().audioLog()[0].clip, "right");
    EXPECT_EQ(e().audioLog()[1].objectName, "Cube");
    EXPECT_TRUE(e().audioLog()[1].oneShot);
    // Taking the events empties the queue, so a second call with no new sound gets nothing.
    EXPECT_EQ(e().takeAudioEvents().size(), 2u);
    EXPECT_TRUE(e().takeAudioEvents().empty());
}

}  // namespace
}  // namespace castelli
