#pragma once
// The debug log: levelled lines on stderr (and an optional capture for tests).
// Configured keys and ids must never be passed here; see GameConfig::redact.
#include <functional>
#include <string>
#include <string_view>

namespace rl {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Lines below this level are dropped (default Info; Debug with --verbose).
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();
    // Replaces stderr output; pass an empty sink to restore it. Tests use this to read what was logged.
    static void setSink(Sink sink);
};

const char* toString(LogLevel level);

}  // namespace rl
