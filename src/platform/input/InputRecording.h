#pragma once
#include <string>
#include <vector>

#include "platform/input/InputState.h"

namespace rl {

// A run as its inputs: the build that made it, the seed and settings that shape the simulation, and every input
// event fed from outside with the frame it was queued before. A headless run is exact, so feeding these back
// frame by frame plays the same run again. Stored as text lines, one event a line.
class InputRecording {
public:
    struct Entry {
        long frame = 0;
        InputState::Event event;
    };

    std::string version;
    unsigned long long seed = 1;
    std::string ads;  // empty: the configured fill
    int screenWidth = 1080, screenHeight = 1920;
    long frames = 0;  // how many frames the run lasted
    std::vector<Entry> entries;

    // False with a one-line reason.
    bool save(const std::string& path, std::string& error) const;
    // False with a one-line reason naming the line; a damaged file is refused as a whole.
    bool load(const std::string& path, std::string& error);
};

}  // namespace rl
