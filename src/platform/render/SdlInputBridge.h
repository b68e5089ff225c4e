#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/Letterbox.h"

union SDL_Event;

namespace rl {

class InputState;

// Turns SDL's mouse and finger events into the engine's input: the mouse stays the mouse (button 0 left,
// 1 right, 2 middle), each finger becomes a touch with a small id (the lowest free one, kept while the finger is
// down). Positions go through the letterbox into logical pixels, clamped to the screen. Mouse events a touch
// screen driver emulates are dropped, so one press never counts twice.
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

    InputState& input_;
    Letterbox letterbox_;
    std::vector<Finger> fingers_;
    bool buttons_[3] = {false, false, false};
    bool mouseModal_ = false;  // the left button's press belongs to the modal layer
    std::function<bool()> modalActive_;
    std::function<void(Vector2)> modalPress_;
};

}  // namespace rl
