#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/services/ServiceClocks.h"

namespace rl {

// The NDJSON file the local analytics services append to: one object per line,
//   {"service":..., "kind":..., "name":..., "params":{...}, "game_time":s, "real_time":s}
// Every line is flushed as it is written, so a crash loses at most the line being written. A file that cannot
// be opened or written is reported once and the game goes on without analytics.
class AnalyticsLog {
public:
    AnalyticsLog(std::filesystem::path file, ServiceClocks clocks);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // The line's text (without the newline), stamped with the clocks now.
    std::string formatLine(std::string_view service, std::string_view kind, std::string_view name,
                           const Json& params) const;
    // Appends one finished line.
    void writeLine(std::string_view line);
    void write(std::string_view service, std::string_view kind, std::string_view name, const Json& params) {
        writeLine(formatLine(service, kind, name, params));
    }

    bool isOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

private:
    void reportWriteFailure(int error);

    std::filesystem::path path_;
    ServiceClocks clocks_;
    std::FILE* file_ = nullptr;
    bool danglingLine_ = false;  // the file ends inside a line (earlier crash or failed write): start a new one
    bool writeFailureReported_ = false;
};

}  // namespace rl
