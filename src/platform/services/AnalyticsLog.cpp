#include "platform/services/AnalyticsLog.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace rl {

AnalyticsLog::AnalyticsLog(std::filesystem::path file, ServiceClocks clocks)
    : path_(std::move(file)), clocks_(std::move(clocks)) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    // "e": close on exec, so helper programs we start (the browser opener) do not inherit the file.
    file_ = std::fopen(path_.c_str(), "a+e");
    if (!file_) {
        const int error = errno;
        Log::warning("analytics: cannot open " + path_.string() + ": " + std::strerror(error) +
                     "; analytics lines are dropped");
        return;
    }
    std::setvbuf(file_, nullptr, _IOLBF, 0);
    if (std::fseek(file_, -1, SEEK_END) == 0) danglingLine_ = std::fgetc(file_) != '\n';
    std::fseek(file_, 0, SEEK_END);
}

AnalyticsLog::~AnalyticsLog() {
    if (file_) std::fclose(file_);
}

std::string AnalyticsLog::formatLine(std::string_view service, std::string_view kind, std::string_view name,
                                     const Json& params) const {
    Json line = Json::object();
    line.set("service", service);
    line.set("kind", kind);
    line.set("name", name);
    line.set("params", params.isObject() ? params : Json::object());
    line.set("game_time", clocks_.gameNow());
    line.set("real_time", clocks_.realNow());
    return line.dump();
}

void AnalyticsLog::writeLine(std::string_view line) {
    if (!file_) return;
    std::clearerr(file_);
    bool ok = true;
    if (danglingLine_) ok = std::fputc('\n', file_) != EOF;
    ok = ok && std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    ok = ok && std::fputc('\n', file_) != EOF;
    ok = ok && std::fflush(file_) == 0;
    if (ok) {
        danglingLine_ = false;
        return;
    }
    danglingLine_ = true;  // part of the line may be on disk; the next one starts on a fresh line
    reportWriteFailure(errno);
}

void AnalyticsLog::reportWriteFailure(int error) {
    if (writeFailureReported_) return;
    writeFailureReported_ = true;
    Log::warning("analytics: cannot write " + path_.string() + ": " + std::strerror(error) + "; lines may be missing");
}

}  // namespace rl
