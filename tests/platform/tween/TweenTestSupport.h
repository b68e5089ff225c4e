#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace rl::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A scene to put objects in and a clean tween manager, driven one fixed 1/60 s frame at a time.
struct TweenFixture : testing::Test {
    Scene scene;

    TweenFixture() { TweenManager::instance().reset(); }
    ~TweenFixture() override { TweenManager::instance().reset(); }

    GameObject* object(const char* name = "x") { return scene.createObject(name); }
    Transform& transformOf(const char* name = "x") { return object(name)->transform(); }
    void destroyNow(GameObject* o) {
        scene.destroy(o);
        scene.flushDestroys(0);
    }
    static void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            TweenManager::instance().update(kFrame, kFrame);
    }
    // Time scale 0: game time stands still, real time runs.
    static void pausedFrames(int n = 1) {
        for (int i = 0; i < n; ++i)
            TweenManager::instance().update(0, kFrame);
    }
};

// Collects warnings while alive.
struct WarningCapture {
    std::vector<std::string> lines;
    WarningCapture() {
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) lines.emplace_back(line);
        });
    }
    ~WarningCapture() { Log::setSink({}); }
};

}  // namespace rl::test
