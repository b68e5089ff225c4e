#include "platform/input/InputRecording.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace rl {

namespace {
constexpr const char* kMagic = "rotorline-record 1";
constexpr int kKinds = static_cast<int>(InputState::EventKind::PadStick) + 1;
}  // namespace

bool InputRecording::save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the recording \"" + path + "\"";
        return false;
    }
    out << kMagic << "\nversion " << version << "\nseed " << seed << "\nads " << (ads.empty() ? "-" : ads)
        << "\nscreen " << screenWidth << "x" << screenHeight << "\nframes " << frames << "\n";
    char line[160];
    for (const Entry& e : entries) {
        // %.9g keeps every float exactly.
        std::snprintf(line, sizeof line, "e %ld %d %d %.9g %.9g %d\n", e.frame, static_cast<int>(e.event.kind),
                      e.event.id, static_cast<double>(e.event.position.x), static_cast<double>(e.event.position.y),
                      e.event.down ? 1 : 0);
        out << line;
    }
    out.flush();
    if (!out) {
        error = "writing the recording \"" + path + "\" failed";
        return false;
    }
    return true;
}

bool InputRecording::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording \"" + path + "\"";
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line != kMagic) {
        error = path + ": not a rotorline recording";
        return false;
    }
    entries.clear();
    int number = 1;
    long lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream s(line);
        std::string key;
        s >> key;
        bool ok = true;
        if (key == "version") {
            ok = static_cast<bool>(s >> version);
        } else if (key == "seed") {
            ok = static_cast<bool>(s >> seed);
        } else if (key == "ads") {
            ok = static_cast<bool>(s >> ads);
            if (ads == "-") ads.clear();
            ok = ok && (ads.empty() || ads == "always" || ads == "never" || ads == "flaky");
        } else if (key == "screen") {
            char x = 0;
            ok = static_cast<bool>(s >> screenWidth >> x >> screenHeight) && x == 'x' && screenWidth > 0 &&
                 screenHeight > 0 && screenWidth <= 16384 && screenHeight <= 16384;
        } else if (key == "frames") {
            ok = static_cast<bool>(s >> frames) && frames >= 0;
        } else if (key == "e") {
            Entry e;
            int kind = 0, down = 0;
            float x = 0, y = 0;
            ok = static_cast<bool>(s >> e.frame >> kind >> e.event.id >> x >> y >> down) && kind >= 0 &&
                 kind < kKinds && e.frame >= lastFrame && (down == 0 || down == 1);
            if (ok) {
                e.event.kind = static_cast<InputState::EventKind>(kind);
                e.event.position = {x, y};
                e.event.down = down == 1;
                lastFrame = e.frame;
                entries.push_back(e);
            }
        } else {
            ok = key.empty();
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": damaged line \"" + line + "\"";
            return false;
        }
    }
    if (version.empty()) {
        error = path + ": no build version";
        return false;
    }
    return true;
}

}  // namespace rl
