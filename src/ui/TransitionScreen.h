#pragma once
// The iris that hides a level switch: the transition canvas scales down to close the view and back to 1 to open
// it; the black focal covers the middle while it is closed. A plain part of the game controller (content still
// names its fields on GameControllerScript), which decides when it closes and what runs behind it.
#include <functional>

#include "platform/core/Ref.h"

namespace rl {

class Canvas;
class Image;

class TransitionScreen {
public:
    Ref<Canvas> TransitionCanvas;  // scaled down to close the view, back to 1 to open it
    Ref<Image> TransitionCanvasBlackFocal;

    void showBlackFocal(bool shown);
    bool hasCanvas() const;
    // Hides the focal and scales the canvas to 0.002 over 0.5 s (OutQuad), then `closed`. Needs a canvas.
    void close(std::function<void()> closed);
    // Hides the focal and scales the canvas back to 1 over 1 s, then `opened`; nothing without a canvas.
    void open(std::function<void()> opened);
    // The canvas itself goes once the view is open.
    void hideCanvas();
};

}  // namespace rl
