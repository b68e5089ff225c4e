#include "platform/render/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace rl {

GamepadRumble::~GamepadRumble() {
    close();
}

void GamepadRumble::open() {
    if (ownsSubsystem_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::debug(std::string("haptics: no game controller support (") + SDL_GetError() + ")");
        return;
    }
    ownsSubsystem_ = true;
    openFirst();
}

void GamepadRumble::close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    ownsSubsystem_ = false;
}

void GamepadRumble::openFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) Log::info(std::string("haptics: rumbling ") + SDL_GameControllerName(controller_));
    }
}

bool GamepadRumble::handle(const SDL_Event& e) {
    if (!ownsSubsystem_) return false;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (!controller_) openFirst();
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            openFirst();
        }
        return true;
    }
    return false;
}

void GamepadRumble::rumble(float strength, int milliseconds) {
    if (!controller_ || milliseconds <= 0) return;
    const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535));
    SDL_GameControllerRumble(controller_, level, level, static_cast<Uint32>(milliseconds));
}

}  // namespace rl
