#pragma once
// A fresh, empty data dir in the system's temp folder, removed with everything in it when this goes. A level played
// directly keeps its record there, so the player's own record is never read or written.
#include <string>

namespace rl {

class ThrowawayDataDir {
public:
    ThrowawayDataDir() = default;
    ~ThrowawayDataDir();
    ThrowawayDataDir(const ThrowawayDataDir&) = delete;
    ThrowawayDataDir& operator=(const ThrowawayDataDir&) = delete;

    // False with a one-line reason when no directory could be made.
    bool create(std::string& error);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace rl
