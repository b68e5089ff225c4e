#pragma once
#include <functional>

#include "app/CommandLine.h"

namespace rl {

// Runs the game in a window: real frame times, vsync (or the game's target frame rate), the window's events fed
// to the input before each frame, the scene and UI drawn in the render phase.
class WindowedRunner {
public:
    explicit WindowedRunner(const CommandLine& options) : options_(options) {}
    // Exit code: 0 on a clean run (the window closed, or --seconds/--frames ran out); otherwise a one-line reason
    // was printed on stderr (no display, no OpenGL 3.3).
    int run();

    // Whether a window can be opened at all (an X11 or Wayland display SDL can use).
    static bool displayAvailable();

    // Esc: the game's settings screen (the game controller's onMenu).
    std::function<void()> onMenuKey;
    // Ctrl+Z: the spline editor's undo.
    std::function<void()> onUndoKey;

private:
    const CommandLine& options_;
};

}  // namespace rl
