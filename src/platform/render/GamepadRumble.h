#pragma once

union SDL_Event;
struct _SDL_GameController;

namespace rl {

// The haptics of a desktop: the first game controller that can rumble, opened when it is plugged in.
// Without one, rumbles do nothing.
class GamepadRumble {
public:
    GamepadRumble() = default;
    ~GamepadRumble();
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    void open();
    void close();
    // Controller plugged in or out; other events are ignored. True when the event was one of those.
    bool handle(const SDL_Event& event);
    // strength in [0, 1].
    void rumble(float strength, int milliseconds);
    bool hasController() const { return controller_ != nullptr; }

private:
    void openFirst();
    _SDL_GameController* controller_ = nullptr;
    bool ownsSubsystem_ = false;
};

}  // namespace rl
