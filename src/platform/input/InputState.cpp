#include "platform/input/InputState.h"

#include <cassert>

#include "platform/core/Log.h"

namespace rl {

InputState::InputState() {
    // Sized for many fingers and a burst of events; steady play never grows them.
    queue_.reserve(256);
    touches_.reserve(16);
}

void InputState::touchDown(int fingerId, Vector2 position) {
    queue({EventKind::TouchDown, fingerId, position, true});
}
void InputState::touchMove(int fingerId, Vector2 position) {
    queue({EventKind::TouchMove, fingerId, position, true});
}
void InputState::touchUp(int fingerId, Vector2 position) {
    queue({EventKind::TouchUp, fingerId, position, false});
}
void InputState::touchCancel(int fingerId) {
    queue({EventKind::TouchCancel, fingerId, {}, false});
}
void InputState::mouseMove(Vector2 position) {
    queue({EventKind::MouseMove, 0, position, false});
}
void InputState::mouseButton(bool down, int button) {
    queue({EventKind::MouseButton, button, {}, down});
}

void InputState::padButton(PadButton button, bool down) {
    queue({EventKind::PadButton, static_cast<int>(button), {}, down});
}
void InputState::padStick(Vector2 value) {
    queue({EventKind::PadStick, 0, value, false});
}

void InputState::queue(const Event& e) {
    queue_.push_back(e);
    if (sink_) sink_(e);
}

void InputState::feed(const Event& e) {
    queue(e);
}

void InputState::syntheticTap(Vector2 position) {
    queue_.push_back({EventKind::TouchDown, syntheticFinger, position, true});
    queue_.push_back({EventKind::TouchUp, syntheticFinger, position, false});
}

void InputState::beginFrame() {
    // Touches that ended last frame are gone now.
    std::erase_if(touches_, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (TouchRecord& r : touches_) {
        r.lastFramePosition = r.touch.position;
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = {};
        r.changed = false;
        r.deferred = false;
    }
    for (ButtonState& b : buttons_)
        b.down = b.up = false;
    for (ButtonState& b : padButtons_)
        b.down = b.up = false;
    mouseChanged_ = false;

    // Events that must wait stay queued, in order, ahead of whatever arrives before the next frame.
    size_t kept = 0;
    for (size_t i = 0; i < queue_.size(); ++i)
        if (!apply(queue_[i])) queue_[kept++] = queue_[i];
    queue_.resize(kept);
}

void InputState::reset() {
    queue_.clear();
    touches_.clear();
    for (ButtonState& b : buttons_)
        b = {};
    mousePosition_ = {};
    mouseChanged_ = false;
    for (ButtonState& b : padButtons_)
        b = {};
    padStick_ = {};
    padInUse_ = false;
    padFromKeyboard_ = false;
}

Touch InputState::getTouch(int index) const {
    assert(index >= 0 && index < touchCount() && "touch index out of range");
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)].touch;
}

bool InputState::getMouseButtonDown(int button) const {
    return button >= 0 && button < mouseButtonCount && buttons_[button].down;
}
bool InputState::getMouseButton(int button) const {
    return button >= 0 && button < mouseButtonCount && buttons_[button].held;
}
bool InputState::getMouseButtonUp(int button) const {
    return button >= 0 && button < mouseButtonCount && buttons_[button].up;
}

bool InputState::getPadButtonDown(PadButton button) const {
    return padButtons_[static_cast<int>(button)].down;
}
bool InputState::getPadButton(PadButton button) const {
    return padButtons_[static_cast<int>(button)].held;
}
bool InputState::getPadButtonUp(PadButton button) const {
    return padButtons_[static_cast<int>(button)].up;
}

InputState::TouchRecord* InputState::findTouch(int fingerId) {
    for (TouchRecord& r : touches_)
        if (r.touch.fingerId == fingerId) return &r;
    return nullptr;
}

bool InputState::apply(const Event& e) {
    if (e.kind == EventKind::PadButton || e.kind == EventKind::PadStick) return applyPad(e);
    if (e.kind == EventKind::MouseButton && e.down) padInUse_ = false;
    if (e.kind == EventKind::TouchDown && e.id != syntheticFinger) padInUse_ = false;
    return e.kind == EventKind::MouseMove || e.kind == EventKind::MouseButton ? applyMouse(e) : applyTouch(e);
}

bool InputState::applyPad(const Event& e) {
    if (e.kind == EventKind::PadStick) {
        padStick_ = e.position;
        if (e.position.x != 0 || e.position.y != 0) padInUse_ = true;
        return true;
    }
    if (e.id < 0 || e.id >= PadButtonCount) return true;
    ButtonState& b = padButtons_[e.id];
    if (b.held == e.down) return true;
    // One change per button and frame, like the mouse: a press and release between two frames shows both.
    if (b.down || b.up) return false;
    b.held = e.down;
    (e.down ? b.down : b.up) = true;
    padInUse_ = true;
    return true;
}

bool InputState::applyTouch(const Event& e) {
    TouchRecord* r = findTouch(e.id);
    if (e.kind == EventKind::TouchDown) {
        if (!r) {
            touches_.push_back({{e.id, e.position, {}, TouchPhase::Began}, e.position, true, false});
            return true;
        }
        if (r->deferred) return false;
        if (!r->changed) {
            // Down for a finger that is still down: its release was lost. End the old touch now so every Began
            // keeps exactly one end, and begin the new one next frame.
            Log::debug("input: finger " + std::to_string(e.id) + " went down again without going up");
            r->touch.phase = TouchPhase::Canceled;
            r->changed = true;
        }
        r->deferred = true;
        return false;
    }

    if (!r) return true;  // a finger we never saw go down (or one forgotten by reset): nothing to report
    if (r->deferred) return false;
    const TouchPhase shown = r->touch.phase;
    if (e.kind == EventKind::TouchMove) {
        if (r->changed && shown != TouchPhase::Moved) {
            r->deferred = true;
            return false;
        }
        r->touch.position = e.position;
        r->touch.deltaPosition = e.position - r->lastFramePosition;
        // Moving back to where the frame started is no move at all.
        r->changed = !(e.position == r->lastFramePosition);
        r->touch.phase = r->changed ? TouchPhase::Moved : TouchPhase::Stationary;
        return true;
    }
    // Up or cancel: a move already shown this frame keeps its frame, the end comes in the next.
    if (r->changed) {
        r->deferred = true;
        return false;
    }
    if (e.kind == EventKind::TouchUp) {
        r->touch.position = e.position;
        r->touch.deltaPosition = e.position - r->lastFramePosition;
        r->touch.phase = TouchPhase::Ended;
    } else {
        r->touch.phase = TouchPhase::Canceled;
    }
    r->changed = true;
    return true;
}

bool InputState::applyMouse(const Event& e) {
    // After a button change, later mouse events (moves included) wait, so a press or release is seen where it
    // happened.
    if (mouseChanged_) return false;
    if (e.kind == EventKind::MouseMove) {
        mousePosition_ = e.position;
        return true;
    }
    if (e.id < 0 || e.id >= mouseButtonCount) return true;
    ButtonState& b = buttons_[e.id];
    if (b.held == e.down) return true;  // repeated press or release: no change
    b.held = e.down;
    (e.down ? b.down : b.up) = true;
    mouseChanged_ = true;
    return true;
}

}  // namespace rl
