// Delayed calls by operation name and routines: due frames, order, and lifetime.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace castelli {
namespace {

class Timed : public ComponentOf<Timed> {
  public:
    std::vector<std::string>* log = nullptr;
    int repeats = 0;

    void Tick() {
        log->push_back("Tick@" + std::to_string(engine().frameCount()));
        // Cleared before it runs, so it can schedule itself again.
        if (repeats-- > 0) invoke("Tick", 1.0f);
        log->push_back(std::string("invoking ") + (isInvoking("Tick") ? "yes" : "no"));
    }
    void Say(std::string what) { log->push_back(what); }
    void Count(int n) { log->push_back("count " + std::to_string(n)); }

    Routine sequence() {
        log->push_back("begin@" + std::to_string(engine().frameCount()));
        co_await waitSeconds(2.0f);
        log->push_back("after 2s@" + std::to_string(engine().frameCount()));
        co_await nextFrame();
        log->push_back("next@" + std::to_string(engine().frameCount()));
    }
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            log->push_back("loop");
        }
    }
};
CASTELLI_REGISTER_COMPONENT(Timed, [](auto& ops) {
    ops.add("Tick", &Timed::Tick).add("Say", &Timed::Say).add("Count", &Timed::Count);
});

class Timing : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        timed_ = &scene().createObject("Timer").addComponent<Timed>();
        timed_->log = &log_;
    }
    Timed* timed_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(Timing, DelayedCallFallsDueInTheFrameThatReachesItsTime) {
    frames(10);  // scheduled at frame 10, time 10/60
    timed_->invoke("Tick", 3.0f);
    frames(179);
    EXPECT_TRUE(log_.empty());
    frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"Tick@190", "invoking no"}));
}

TEST_F(Timing, ACallCanRescheduleItself) {
    timed_->repeats = 1;
    timed_->invoke("Tick", 1.0f);
    frames(121);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"Tick@60", "invoking yes", "Tick@120", "invoking no"}));
}

TEST_F(Timing, CallsDueInOneFrameRunInSchedulingOrderWithTheirArguments) {
    // Both fall due in frame 6 (t = 0.1): the one scheduled first runs first.
    timed_->invoke("Say", 0.10f, std::string("scheduled first"));
    timed_->invoke("Say", 0.09f, std::string("scheduled second"));
    timed_->invoke("Count", 0.0f, std::string("3"));  // text "3" reaches an int operation
    frames(5);
    EXPECT_EQ(log_, (std::vector<std::string>{"count 3"}));
    frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"count 3", "scheduled first", "scheduled second"}));
}

TEST_F(Timing, UnknownOperationOrBadArgumentWarnsAndDoesNothing) {
    timed_->invoke("Nope", 0.0f);
    timed_->invoke("Count", 0.0f, std::string("three"));
    frames(2);
    EXPECT_TRUE(log_.empty());
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("Nope"), std::string::npos);
    EXPECT_NE(warnings_[1].find("\"three\""), std::string::npos);
}

TEST_F(Timing, RoutineWaitsSecondsThenAFrame) {
    timed_->startRoutine(timed_->sequence());
    EXPECT_EQ(log_, (std::vector<std::string>{"begin@0"}));  // runs at once up to its first wait
    frames(121);
    EXPECT_EQ(log_, (std::vector<std::string>{"begin@0", "after 2s@120", "next@121"}));
}

TEST_F(Timing, RoutinesAndCallsDieWithTheirComponent) {
    timed_->startRoutine(timed_->forever());
    timed_->invoke("Tick", 0.5f);
    frames(2);
    EXPECT_EQ(log_.size(), 2u);
    e().destroy(timed_->gameObject());
    frames(60);
    EXPECT_EQ(log_.size(), 2u);  // an object being destroyed gets no more calls
}

TEST_F(Timing, StoppedRoutineNeverResumes) {
    const RoutineHandle h = timed_->startRoutine(timed_->forever());
    frames(1);
    timed_->stopRoutine(h);
    frames(5);
    EXPECT_EQ(log_, (std::vector<std::string>{"loop"}));
}

TEST_F(Timing, FixedStepsFollowTheAccumulator) {
    frames(60);  // one second at 1/60 holds fifty steps of 0.02
    EXPECT_EQ(e().fixedStepCount(), 50);
    e().runFrame(0.5f);  // a long hitch is capped
    EXPECT_EQ(e().fixedStepCount(), 58);
}

}  // namespace
}  // namespace castelli
