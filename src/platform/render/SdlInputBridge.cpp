#include "platform/render/SdlInputBridge.h"

#include <SDL.h>

#include <algorithm>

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
        default:
            return false;
    }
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
}

}  // namespace rl
