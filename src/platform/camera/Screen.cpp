#include "platform/camera/Screen.h"

namespace rl {
namespace {
int gWidth = Screen::defaultWidth;
int gHeight = Screen::defaultHeight;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}

bool Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) return false;
    gWidth = width;
    gHeight = height;
    return true;
}

}  // namespace rl
