#include "platform/core/EngineSystems.h"

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/graphics/RenderModel.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFocusNavigator.h"

namespace rl {

EngineSystems::EngineSystems(Engine& engine, int screenWidth, int screenHeight)
    : engine_(engine),
      uiEvents_(std::make_unique<UiEventSystem>(engine.scene())),
      uiFocus_(std::make_unique<UiFocusNavigator>(engine.scene(), Input::state(), *uiEvents_)) {
    Screen::setSize(screenWidth, screenHeight);
    Canvas::setScreenSize(Vector2{static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    Input::state().reset();
    uiEvents_->makeCurrent();
    uiFocus_->makeCurrent();
    hooks_[0] = engine.addHook(Engine::Phase::FrameStart, [this] {
        Input::beginFrame();
        uiFocus_->step();
        uiEvents_->step();
    });
    hooks_[1] =
        engine.addHook(Engine::Phase::PhysicsStep, [] { PhysicsWorld::instance().step(Time::fixedDeltaTime()); });
    hooks_[2] = engine.addHook(Engine::Phase::Render, [] { RenderModel::updateVisibility(); });
}

EngineSystems::~EngineSystems() {
    for (int h : hooks_)
        engine_.removeHook(h);
}

}  // namespace rl
