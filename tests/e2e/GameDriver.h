#pragma once
// Plays the real game in-process the way a person would: frames of exactly 1/60 s, taps where buttons are drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/GameControllerScript.h"
#include "game/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"

namespace rl::test {

class GameDriver {
public:
    explicit GameDriver(GameSessionOptions options) : dataDir_(options.dataDir), session_(std::move(options)) {}

    bool start() {
        std::string error;
        if (!session_.start(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        for (GameObject* o : session_.engine().scene().allObjects())
            if (auto* c = o->getComponent<GameControllerScript>()) controller_ = c;
        return controller_ != nullptr;
    }

    GameControllerScript& controller() { return *controller_; }
    const std::string& dataDir() const { return dataDir_; }
    Engine& engine() { return session_.engine(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            session_.engine().frame(1.0 / 60.0);
    }
    // Runs frames until the condition holds; false after the limit.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // The active, interactable button whose click calls this method, or null.
    Button* buttonCalling(const std::string& method) {
        for (GameObject* o : session_.engine().scene().allObjects()) {
            if (!o->activeInHierarchy()) continue;
            if (auto* b = o->getComponent<Button>(); b && b->interactable)
                for (const auto& call : b->onClick.persistentCalls)
                    if (call.method == method) return b;
        }
        return nullptr;
    }

    // A finger down and up where the button is drawn.
    bool tap(Button& button) {
        Vector2 p;
        if (!UiEventSystem::current() || !UiEventSystem::current()->clickPointOf(*button.gameObject(), p)) return false;
        Input::state().touchDown(7, p);
        frames(1);
        Input::state().touchUp(7, p);
        frames(2);
        return true;
    }

    std::vector<Json> analytics() const {
        std::vector<Json> lines;
        std::ifstream in(dataDir_ + "/analytics.ndjson");
        for (std::string line; std::getline(in, line);)
            if (auto j = Json::parse(line)) lines.push_back(*j);
        return lines;
    }
    std::vector<Json> eventsNamed(const std::string& name) const {
        std::vector<Json> out;
        for (const Json& j : analytics())
            if (j["name"].asString() == name) out.push_back(j);
        return out;
    }

    void stop() { session_.stop(); }

private:
    std::string dataDir_;
    GameSession session_;
    GameControllerScript* controller_ = nullptr;
};

}  // namespace rl::test
