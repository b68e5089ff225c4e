#include "platform/prefs/ThrowawayDataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace rl {

ThrowawayDataDir::~ThrowawayDataDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // a leftover in the temp folder harms nothing
}

bool ThrowawayDataDir::create(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temp folder for a throwaway record: " + ec.message();
        return false;
    }
    std::string pattern = (base / "rotorline-level-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the directory private to this user and never reuses one that exists.
    if (!::mkdtemp(buffer.data())) {
        error = "cannot make a throwaway record in \"" + base.string() + "\": " + std::strerror(errno);
        return false;
    }
    path_ = buffer.data();
    return true;
}

}  // namespace rl
