#pragma once
// A fresh engine per test, stepped at a fixed 1/60 s with simulated time and a fixed wall clock.

#include <gtest/gtest.h>

#include <memory>

#include "host/Engine.h"
#include "host/PrefStore.h"

namespace mm::test {

inline constexpr float FrameTime = 1.0f / 60.0f;
// 2026-12-23 12:00:00 UTC, a fixed moment for the wall clock.
inline constexpr double FixedUnixTime = 1798027200.0;

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PrefStore::Get().Close();
        PrefStore::Get().DeleteAll();
        PrefStore::Get().Open("");
        engine = std::make_unique<Engine>();
        engine->SetSimulatedTime(true);
        engine->clock().UseFixed(FixedUnixTime);
        engine->clock().SetUtcOffset(0);
    }
    void TearDown() override { engine.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->Step(FrameTime);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::unique_ptr<Engine> engine;
};

}  // namespace mm::test
