#pragma once
#include <memory>

namespace rl {

class Engine;
class UiEventSystem;
class UiFocusNavigator;

// The engine's standard systems hooked into the frame phases: input and UI events at the frame start, the physics
// world after each physics tick, renderer visibility last. Both runners and the end-to-end tests install the same set.
class EngineSystems {
public:
    EngineSystems(Engine& engine, int screenWidth = 1080, int screenHeight = 1920);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;

    UiEventSystem& uiEvents() { return *uiEvents_; }
    UiFocusNavigator& uiFocus() { return *uiFocus_; }

private:
    Engine& engine_;
    std::unique_ptr<UiEventSystem> uiEvents_;
    std::unique_ptr<UiFocusNavigator> uiFocus_;
    int hooks_[3] = {};
};

}  // namespace rl
