#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rl {

// A picture of what was drawn: RGB rows from the top, as image files store them.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // Reads a rectangle of the current framebuffer (GL coordinates: x, y of the bottom-left corner).
    static Screenshot capture(int x, int y, int width, int height);
    // One pixel at a position counted from the picture's bottom-left (as the game's screen coordinates).
    void pixel(int x, int yFromBottom, uint8_t out[3]) const;
    // False with a reason when the file cannot be written.
    bool writePng(const std::string& path, std::string& error) const;
};

}  // namespace rl
