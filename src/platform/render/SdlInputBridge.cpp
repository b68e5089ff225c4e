#include "platform/render/SdlInputBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/InputState.h"

namespace rl {

Vector2 SdlInputBridge::toLogical(float windowX, float windowY) const {
    Vector2 p = letterbox_.windowToLogical(windowX, windowY);
    // A press on the bars lands on the nearest edge of the picture.
    const float maxX = static_cast<float>(letterbox_.logicalWidth()) - 0.5f;
    const float maxY = static_cast<float>(letterbox_.logicalHeight()) - 0.5f;
    return {std::clamp(p.x, 0.0f, maxX), std::clamp(p.y, 0.0f, maxY)};
}

const SdlInputBridge::Finger* SdlInputBridge::findFinger(int64_t sdlId) const {
    for (const Finger& f : fingers_)
        if (f.sdlId == sdlId) return &f;
    return nullptr;
}

int SdlInputBridge::newFinger(int64_t sdlId) {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({sdlId, id});
    return id;
}

bool SdlInputBridge::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Pixel centres: the mouse sits in the middle of the pixel it reports.
            input_.mouseMove(toLogical(static_cast<float>(e.motion.x) + 0.5f, static_cast<float>(e.motion.y) + 0.5f));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = toLogical(static_cast<float>(e.button.x) + 0.5f, static_cast<float>(e.button.y) + 0.5f);
            if (button == 0 && down && !buttons_[0] && modalActive()) {
                mouseModal_ = true;
                return true;
            }
            if (button == 0 && !down && mouseModal_) {
                mouseModal_ = false;
                if (modalPress_) modalPress_(p);
                return true;
            }
            input_.mouseMove(p);
            if (buttons_[button] != down) input_.mouseButton(down, button);
            buttons_[button] = down;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vector2 p = toLogical(e.tfinger.x * static_cast<float>(letterbox_.windowWidth()),
                                        e.tfinger.y * static_cast<float>(letterbox_.windowHeight()));
            const int64_t sdlId = e.tfinger.fingerId;
            const Finger* known = findFinger(sdlId);
            if (e.type == SDL_FINGERDOWN) {
                if (known) {
                    // A second down without an up: treat it as a move.
                    if (known->id >= 0) input_.touchMove(known->id, p);
                } else if (modalActive()) {
                    fingers_.push_back({sdlId, -1});
                } else {
                    input_.touchDown(newFinger(sdlId), p);
                }
            } else if (e.type == SDL_FINGERMOTION) {
                if (known && known->id >= 0) input_.touchMove(known->id, p);
            } else if (known) {
                if (known->id >= 0)
                    input_.touchUp(known->id, p);
                else if (modalPress_)
                    modalPress_(p);
                fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                              [sdlId](const Finger& f) { return f.sdlId == sdlId; }),
                               fingers_.end());
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(e);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return handleController(e);
        default:
            return false;
    }
}

namespace {
constexpr int kAimLeft = 1, kAimRight = 2, kAimDown = 4, kAimUp = 8;
// The trigger counts as pulled past this and as let go below the lower mark, so a resting trigger never chatters.
constexpr float kTriggerPull = 0.5f, kTriggerRelease = 0.3f;
}  // namespace

bool SdlInputBridge::handleKey(const SDL_Event& e) {
    if (e.key.repeat) return true;
    const bool down = e.type == SDL_KEYDOWN;
    int aim = 0;
    switch (e.key.keysym.sym) {
        case SDLK_LEFT:
            setPadButton(PadButton::Left, down, true);
            [[fallthrough]];
        case SDLK_a:
            aim = kAimLeft;
            break;
        case SDLK_RIGHT:
            setPadButton(PadButton::Right, down, true);
            [[fallthrough]];
        case SDLK_d:
            aim = kAimRight;
            break;
        case SDLK_DOWN:
            setPadButton(PadButton::Down, down, true);
            [[fallthrough]];
        case SDLK_s:
            aim = kAimDown;
            break;
        case SDLK_UP:
            setPadButton(PadButton::Up, down, true);
            [[fallthrough]];
        case SDLK_w:
            aim = kAimUp;
            break;
        case SDLK_SPACE:
            setPadButton(PadButton::Fire, down, true);
            return true;
        case SDLK_f:
            setPadButton(PadButton::Airstrike, down, true);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            setPadButton(PadButton::Confirm, down, true);
            return true;
        case SDLK_BACKSPACE:
            setPadButton(PadButton::Back, down, true);
            return true;
        default:
            return false;
    }
    aimKeys_ = down ? aimKeys_ | aim : aimKeys_ & ~aim;
    input_.setPadFromKeyboard(true);
    sendStick();
    return true;
}

bool SdlInputBridge::handleController(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                sticks_[0].x = v;
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                sticks_[0].y = -v;
                break;  // SDL's y points down
            case SDL_CONTROLLER_AXIS_RIGHTX:
                sticks_[1].x = v;
                break;
            case SDL_CONTROLLER_AXIS_RIGHTY:
                sticks_[1].y = -v;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                const bool held = padHeld_[static_cast<int>(PadButton::Fire)];
                if (!held && v >= kTriggerPull) setPadButton(PadButton::Fire, true, false);
                if (held && v <= kTriggerRelease) setPadButton(PadButton::Fire, false, false);
                return true;
            }
            default:
                return true;
        }
        if (std::fabs(v) > 0.2f) input_.setPadFromKeyboard(false);  // a resting stick's jitter says nothing
        sendStick();
        return true;
    }
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            setPadButton(PadButton::Confirm, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            setPadButton(PadButton::Back, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            setPadButton(PadButton::Airstrike, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            setPadButton(PadButton::Start, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            setPadButton(PadButton::Up, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            setPadButton(PadButton::Down, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            setPadButton(PadButton::Left, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            setPadButton(PadButton::Right, down, false);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            setPadButton(PadButton::Fire, down, false);
            break;
        default:
            break;
    }
    return true;
}

void SdlInputBridge::setPadButton(PadButton b, bool down, bool fromKeyboard) {
    const int i = static_cast<int>(b);
    const bool before = padHeld_[i] || keyHeld_[i];
    (fromKeyboard ? keyHeld_ : padHeld_)[i] = down;
    const bool after = padHeld_[i] || keyHeld_[i];
    if (before == after) return;
    input_.setPadFromKeyboard(fromKeyboard);
    input_.padButton(b, after);
}

void SdlInputBridge::sendStick() {
    // The stick pushed further wins; the keys count as full deflection, diagonals included.
    Vector2 keys{static_cast<float>(((aimKeys_ & kAimRight) ? 1 : 0) - ((aimKeys_ & kAimLeft) ? 1 : 0)),
                 static_cast<float>(((aimKeys_ & kAimUp) ? 1 : 0) - ((aimKeys_ & kAimDown) ? 1 : 0))};
    Vector2 best = keys.normalized();
    for (const Vector2& s : sticks_)
        if (s.sqrMagnitude() > best.sqrMagnitude()) best = s;
    if (best == lastStick_) return;
    lastStick_ = best;
    input_.padStick(best);
}

void SdlInputBridge::padRemoved() {
    for (int i = 0; i < PadButtonCount; ++i)
        if (padHeld_[i]) setPadButton(static_cast<PadButton>(i), false, false);
    sticks_[0] = sticks_[1] = {};
    sendStick();
}

void SdlInputBridge::releaseAll() {
    for (const Finger& f : fingers_)
        if (f.id >= 0) input_.touchCancel(f.id);
    fingers_.clear();
    mouseModal_ = false;
    for (int b = 0; b < 3; ++b) {
        if (buttons_[b]) input_.mouseButton(false, b);
        buttons_[b] = false;
    }
    // Keys released while another window has the focus are never reported to us.
    for (int i = 0; i < PadButtonCount; ++i)
        if (keyHeld_[i]) setPadButton(static_cast<PadButton>(i), false, true);
    aimKeys_ = 0;
    sendStick();
}

}  // namespace rl
