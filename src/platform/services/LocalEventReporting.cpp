#include "platform/services/LocalEventReporting.h"

#include <utility>

#include "platform/core/Log.h"

namespace rl {

LocalEventReporting::LocalEventReporting(AnalyticsLog& log) : log_(log) {}

LocalEventReporting::~LocalEventReporting() {
    if (!pending_.empty()) flush();
}

void LocalEventReporting::reportEvent(std::string_view name) {
    buffer(log_.formatLine("events", "event", name, Json::object()));
}

void LocalEventReporting::reportEvent(std::string_view name, const AnalyticsParams& params) {
    buffer(log_.formatLine("events", "event", name, params.toJson()));
}

void LocalEventReporting::flush() {
    for (const std::string& line : pending_)
        log_.writeLine(line);
    pending_.clear();  // keeps the capacity
    log_.write("events", "flush", "flush", Json::object());
}

void LocalEventReporting::buffer(std::string line) {
    pending_.push_back(std::move(line));
    if (pending_.size() >= maxBufferedEvents) {
        Log::debug("analytics: event buffer full, flushing");
        flush();
    }
}

}  // namespace rl
