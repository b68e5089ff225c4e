#include "ui/TransitionScreen.h"

#include <utility>

#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace rl {

void TransitionScreen::showBlackFocal(bool shown) {
    if (Image* focal = TransitionCanvasBlackFocal.get()) focal->gameObject()->setActive(shown);
}

bool TransitionScreen::hasCanvas() const {
    return static_cast<bool>(TransitionCanvas);
}

void TransitionScreen::close(std::function<void()> closed) {
    showBlackFocal(false);
    Canvas* canvas = TransitionCanvas.get();
    if (!canvas) return;
    canvas->gameObject()->setActive(true);
    Tweens::scaleTo(canvas->transform(), 0.002f, 0.5f)->setEase(Ease::OutQuad)->onComplete(std::move(closed));
}

void TransitionScreen::open(std::function<void()> opened) {
    showBlackFocal(false);
    Canvas* canvas = TransitionCanvas.get();
    if (!canvas) return;
    Tweens::scaleTo(canvas->transform(), 1, 1)->onComplete(std::move(opened));
}

void TransitionScreen::hideCanvas() {
    if (Canvas* canvas = TransitionCanvas.get()) canvas->gameObject()->setActive(false);
}

}  // namespace rl
