#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace rl {

Screenshot Screenshot::capture(int x, int y, int width, int height) {
    Screenshot shot;
    if (width <= 0 || height <= 0) return shot;
    shot.width = width;
    shot.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    shot.rgb.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int r = 0; r < height; ++r)
        std::memcpy(&shot.rgb[static_cast<size_t>(r) * row], &bottomUp[static_cast<size_t>(height - 1 - r) * row], row);
    return shot;
}

void Screenshot::pixel(int x, int yFromBottom, uint8_t out[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) return;
    const size_t i = (static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 3;
    std::copy(&rgb[i], &rgb[i] + 3, out);
}

bool Screenshot::writePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0) {
        error = "nothing was drawn yet";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace rl
