#include "app/LevelResultFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace rl {

namespace {
constexpr const char* kTag = "result";
}

std::string LevelResultFile::lineFor(const AutoPlayer::LevelResult& r) {
    std::ostringstream out;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    // The name goes last: it is the only field that could hold a space.
    out << kTag << '\t' << r.levelNumber << '\t' << r.actIndex << '\t' << r.levelIndex << '\t' << (r.tutorial ? 1 : 0)
        << '\t' << enumName(r.levelType) << '\t' << (r.won ? 1 : 0) << '\t' << r.money << '\t' << seconds << '\t'
        << r.kills << '\t' << r.targets << '\t' << r.stars << '\t' << r.levelName;
    return out.str();
}

bool LevelResultFile::parse(const std::string& line, AutoPlayer::LevelResult& out) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() < 12) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) return false;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    if (fields[0] != kTag) return false;
    AutoPlayer::LevelResult r;
    auto whole = [](const std::string& text, int& value) {
        if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
        value = static_cast<int>(v);
        return true;
    };
    int tutorial = 0, won = 0;
    if (!whole(fields[1], r.levelNumber) || !whole(fields[2], r.actIndex) || !whole(fields[3], r.levelIndex) ||
        !whole(fields[4], tutorial) || !whole(fields[6], won) || !whole(fields[7], r.money) ||
        !whole(fields[9], r.kills) || !whole(fields[10], r.targets) || !whole(fields[11], r.stars))
        return false;
    const std::optional<LevelType> type = enumFromName<LevelType>(fields[5]);
    if (!type) return false;
    r.levelType = *type;
    char* end = nullptr;
    r.seconds = std::strtod(fields[8].c_str(), &end);
    if (fields[8].empty() || *end != '\0' || !std::isfinite(r.seconds) || r.seconds < 0) return false;
    if ((tutorial != 0 && tutorial != 1) || (won != 0 && won != 1)) return false;
    r.tutorial = tutorial == 1;
    r.won = won == 1;
    r.levelName = fields[12];
    out = r;
    return true;
}

bool LevelResultFile::write(const std::string& path, const std::vector<AutoPlayer::LevelResult>& results,
                            std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    for (const AutoPlayer::LevelResult& r : results)
        out << lineFor(r) << '\n';
    out.flush();
    if (!out) {
        error = "\"" + path + "\" could not be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool LevelResultFile::read(const std::string& path, std::vector<AutoPlayer::LevelResult>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "\"" + path + "\" could not be read";
        return false;
    }
    out.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        AutoPlayer::LevelResult r;
        if (!parse(line, r)) {
            error = "\"" + path + "\" line " + std::to_string(number) + " is no level result";
            return false;
        }
        out.push_back(std::move(r));
    }
    return true;
}

}  // namespace rl
