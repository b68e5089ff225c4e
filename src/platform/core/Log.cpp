#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace rl {
namespace {
LogLevel gMinimum = LogLevel::Info;
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view line) {
    if (level < gMinimum) return;
    if (sink()) {
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(line.size()), line.data());
}

void Log::setMinimumLevel(LogLevel level) {
    gMinimum = level;
}
LogLevel Log::minimumLevel() {
    return gMinimum;
}
void Log::setSink(Sink s) {
    sink() = std::move(s);
}

}  // namespace rl
