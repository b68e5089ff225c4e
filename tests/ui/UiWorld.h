#pragma once
// A running engine for the menu and HUD components: frames of exactly 1/60 s drive their tweens and delayed calls,
// and builders make canvases and elements. Log lines are captured.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rl::test {

class UiWorld : public testing::Test {
protected:
    static constexpr double frameSeconds = 1.0 / 60.0;

    UiWorld() {
        Log::setSink([this](LogLevel level, std::string_view line) { logged.emplace_back(level, std::string(line)); });
    }
    ~UiWorld() override {
        Log::setSink({});
        Time::reset();
    }

    Scene& scene() { return engine.scene(); }

    GameObject* canvas(const std::string& name = "Canvas") {
        GameObject* o = scene().createObject(name);
        o->addComponent<Canvas>();
        return o;
    }
    // A centre-anchored element with its pivot at `anchored` from the parent's centre.
    GameObject* element(GameObject* parent, const std::string& name, Vector2 anchored = {}, Vector2 size = {100, 100}) {
        GameObject* o = scene().createObject(name, parent ? &parent->transform() : nullptr);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchoredPosition = anchored;
        rt->sizeDelta = size;
        return o;
    }
    Image* image(GameObject* parent, const std::string& name, Vector2 anchored = {}, Vector2 size = {100, 100}) {
        return element(parent, name, anchored, size)->addComponent<Image>();
    }
    Text* text(GameObject* parent, const std::string& name) { return element(parent, name)->addComponent<Text>(); }

    static RectTransform& rect(GameObject* o) { return *o->getComponent<RectTransform>(); }
    static Vector2 anchored(GameObject* o) { return rect(o).anchoredPosition; }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(frameSeconds);
    }
    // Whole frames covering this much game time (at time scale 1).
    void run(double seconds) { frames(static_cast<int>(seconds / frameSeconds + 0.5)); }

    bool loggedAt(LogLevel level, const std::string& part) const {
        for (const auto& [l, line] : logged)
            if (l == level && line.find(part) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    std::vector<std::pair<LogLevel, std::string>> logged;
};

}  // namespace rl::test
