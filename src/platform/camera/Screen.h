#pragma once

namespace rl {

// The logical screen in pixels (origin bottom-left, y up). 1080 x 1920 portrait unless the runner sets
// another size (--screen); the window maps onto it whatever its own size.
class Screen {
public:
    static constexpr int defaultWidth = 1080;
    static constexpr int defaultHeight = 1920;

    static int width();
    static int height();
    // Sizes below one pixel are refused (answers false and keeps the old size).
    static bool setSize(int width, int height);
    static void reset() { setSize(defaultWidth, defaultHeight); }
};

}  // namespace rl
