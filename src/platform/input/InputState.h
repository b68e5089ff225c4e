#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/PadButton.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace rl {

// Touches and mouse buttons as the game reads them, once per frame. Whoever owns the real devices (the window,
// the autoplay player, tests) queues raw events between frames; beginFrame turns them into phases.
//
// Each touch and each mouse button shows at most one change per frame, so nothing is lost however fast the
// events came: a finger that went down and up between two frames shows Began in one frame and Ended in the
// next. Events that would be a second change wait, in order, for the following frame; successive moves merge.
class InputState {
public:
    static constexpr int mouseButtonCount = 3;

    InputState();

    // Feeding, between frames. Positions are logical screen pixels, origin bottom-left, y up.
    void touchDown(int fingerId, Vector2 position);
    void touchMove(int fingerId, Vector2 position);
    void touchUp(int fingerId, Vector2 position);
    void touchCancel(int fingerId);
    void mouseMove(Vector2 position);
    void mouseButton(bool down, int button = 0);
    // A game controller or the keyboard standing in for one: buttons, and the aiming stick in [-1, 1] per axis
    // (y up). The stick's latest value holds until the next one.
    void padButton(PadButton button, bool down);
    void padStick(Vector2 value);

    // Applies the queued events to this frame's view.
    void beginFrame();
    // Forgets every touch, button and queued event (a new session, a test).
    void reset();

    // Reading, stable for the whole frame. Touches are listed in the order they first went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch getTouch(int index) const;
    bool getMouseButtonDown(int button) const;  // pressed this frame
    bool getMouseButton(int button) const;      // held
    bool getMouseButtonUp(int button) const;    // released this frame
    Vector2 mousePosition() const { return mousePosition_; }
    bool getPadButtonDown(PadButton button) const;  // pressed this frame
    bool getPadButton(PadButton button) const;      // held
    bool getPadButtonUp(PadButton button) const;    // released this frame
    Vector2 padStick() const { return padStick_; }
    // True when the pad or keyboard was the last device used (prompts and the focus highlight follow it).
    bool padInUse() const { return padInUse_; }
    // Which of the two fed the last pad input: the prompts name keys for the keyboard. Told by whoever feeds the
    // pad, before its events; not part of a recording, since nothing the game does depends on it.
    void setPadFromKeyboard(bool keyboard) { padFromKeyboard_ = keyboard; }
    bool padFromKeyboard() const { return padFromKeyboard_; }
    // Events still waiting for a later frame (diagnostics, tests).
    size_t pendingEventCount() const { return queue_.size(); }

    // Every event fed from outside, as it is queued: a recording taps here. Events the engine makes up itself
    // (a menu confirm turned into a tap) are queued with synthetic() and not passed on, since a replay makes
    // them again.
    enum class EventKind : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseButton,
        PadButton,
        PadStick
    };
    struct Event {
        EventKind kind;
        int id;            // finger id, mouse button or pad button
        Vector2 position;  // touch and mouse positions; the stick's value
        bool down;
    };
    using EventSink = std::function<void(const Event&)>;
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Queues an event as if it had been fed through the calls above (a replay).
    void feed(const Event& e);
    // Queues a tap the engine makes itself, with its own finger; never passed to the sink.
    static constexpr int syntheticFinger = 99;
    void syntheticTap(Vector2 position);

private:
    struct TouchRecord {
        Touch touch;
        Vector2 lastFramePosition;
        bool changed;   // showed a change this frame
        bool deferred;  // an event of this finger waits for the next frame; later ones must wait too
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };

    // False when the event has to wait for the next frame.
    bool apply(const Event& e);
    bool applyTouch(const Event& e);
    bool applyMouse(const Event& e);
    bool applyPad(const Event& e);
    void queue(const Event& e);
    TouchRecord* findTouch(int fingerId);

    std::vector<Event> queue_;
    std::vector<TouchRecord> touches_;
    ButtonState buttons_[mouseButtonCount];
    Vector2 mousePosition_;
    bool mouseChanged_ = false;  // a button changed this frame: later mouse events wait
    ButtonState padButtons_[PadButtonCount];
    Vector2 padStick_;
    bool padInUse_ = false;
    bool padFromKeyboard_ = false;
    EventSink sink_;
};

}  // namespace rl
