#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace rl::test {

// Collects every log line (debug included) while it lives, then restores the log as it was.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() : previousLevel_(Log::minimumLevel()) {
        Log::setMinimumLevel(LogLevel::Debug);
        Log::setSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
    }
    ~LogCapture() {
        Log::setSink({});
        Log::setMinimumLevel(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view needle) const {
        for (const Line& l : lines_)
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }
    size_t count(LogLevel level) const {
        size_t n = 0;
        for (const Line& l : lines_)
            n += l.level == level;
        return n;
    }
    std::string all() const {
        std::string out;
        for (const Line& l : lines_)
            out += l.text + "\n";
        return out;
    }

private:
    LogLevel previousLevel_;
    std::vector<Line> lines_;
};

}  // namespace rl::test
