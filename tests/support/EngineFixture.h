#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace testing_support {

/// A running headless engine per test, at 60 frames per second with a 0.02 s fixed step.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<engine::Engine>(MakeConfig());
        engine->scenes().RegisterBuilder("Test", [](engine::Scene&) {});
        engine->scenes().LoadSceneAdditive("Test");
    }
    void TearDown() override { engine.reset(); }
    virtual engine::EngineConfig MakeConfig() { return {}; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Step();
    }
    void Seconds(double seconds) { engine->RunFor(seconds); }

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
