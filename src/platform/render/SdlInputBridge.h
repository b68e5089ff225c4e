#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/PadButton.h"
#include "platform/math/Vector2.h"
#include "platform/render/Letterbox.h"

union SDL_Event;

namespace rl {

class InputState;

// Turns SDL's mouse and finger events into the engine's input: the mouse stays the mouse (button 0 left,
// 1 right, 2 middle), each finger becomes a touch with a small id (the lowest free one, kept while the finger is
// down). Positions go through the letterbox into logical pixels, clamped to the screen. Mouse events a touch
// screen driver emulates are dropped, so one press never counts twice.
//
// Game controllers and the keyboard become the engine's pad: either stick aims, the right trigger fires, Y calls
// the airstrike, the d-pad and A/B move through menus and confirm or go back, Start opens the settings. Keys: the
// arrows or WASD aim (the arrows also move through menus), Space fires, F calls the airstrike, Enter confirms,
// Backspace goes back (Esc stays the window's menu key).
class SdlInputBridge {
public:
    explicit SdlInputBridge(InputState& input) : input_(input) {}

    // The letterbox in the units of SDL's window coordinates (points).
    void setLetterbox(const Letterbox& box) { letterbox_ = box; }
    // While active() answers true, new presses go to the modal layer instead of the game: press(point) is called
    // when such a press is released. Presses that began before keep going to the game until they end.
    void setModal(std::function<bool()> active, std::function<void(Vector2)> press) {
        modalActive_ = std::move(active);
        modalPress_ = std::move(press);
    }
    // True when the event was input and has been passed on.
    bool handle(const SDL_Event& event);
    // Cancels every finger and releases the buttons (the window lost focus, a session ends).
    void releaseAll();
    // A controller was unplugged: whatever it held is let go.
    void padRemoved();
    int activeFingers() const { return static_cast<int>(fingers_.size()); }

private:
    struct Finger {
        int64_t sdlId;
        int id;  // −1: owned by the modal layer
    };
    bool modalActive() const { return modalActive_ && modalActive_(); }
    Vector2 toLogical(float windowX, float windowY) const;
    const Finger* findFinger(int64_t sdlId) const;
    int newFinger(int64_t sdlId);  // the lowest id no finger of the game holds
    bool handleKey(const SDL_Event& e);
    bool handleController(const SDL_Event& e);
    void setPadButton(PadButton b, bool down, bool fromKeyboard);
    void sendStick();

    InputState& input_;
    Letterbox letterbox_;
    std::vector<Finger> fingers_;
    bool buttons_[3] = {false, false, false};
    bool padHeld_[PadButtonCount] = {};  // by the controller
    bool keyHeld_[PadButtonCount] = {};  // by the keyboard
    Vector2 sticks_[2];                  // the controller's left and right stick, y up
    int aimKeys_ = 0;                    // bits: left, right, down, up
    Vector2 lastStick_;
    bool mouseModal_ = false;  // the left button's press belongs to the modal layer
    std::function<bool()> modalActive_;
    std::function<void(Vector2)> modalPress_;
};

}  // namespace rl
