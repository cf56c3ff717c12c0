// A fresh engine per test, with no registered game scenes and preferences kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

// Gives each test its own Engine and shortcuts to its active scene and frame loop, and collects
// warnings for tests to count. A derived SetUp must call this one first, because e() and scene()
// dereference engine_.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig config;
        config.useRegisteredScenes = false;
        config.persistentPrefs = false;
        engine_ = std::make_unique<Engine>(config);
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The engine goes first, while its warnings can still be captured; the sink holds this and
        // must not outlive the fixture.
        engine_.reset();
        setLogSink({});
    }

    Engine& e() { return *engine_; }
    Scene& scene() { return engine_->activeScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame();
    }

    std::unique_ptr<Engine> engine_;
    std::vector<std::string> warnings_;
};

}  // namespace castelli
