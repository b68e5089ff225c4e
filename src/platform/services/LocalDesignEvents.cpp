#include "platform/services/LocalDesignEvents.h"

#include <string>

#include "platform/core/Log.h"

namespace rl {

LocalDesignEvents::LocalDesignEvents(AnalyticsLog& log) : log_(log) {}

void LocalDesignEvents::initialize() {
    if (initialized_) {
        Log::debug("analytics: design events already initialised");
        return;
    }
    initialized_ = true;
    log_.write("design", "init", "init", Json::object());
}

void LocalDesignEvents::designEvent(std::string_view name) {
    write("design", name, Json::object());
}

void LocalDesignEvents::designEvent(std::string_view name, float value) {
    Json params = Json::object();
    params.set("value", value);
    write("design", name, params);
}

void LocalDesignEvents::designEvent(std::string_view name, const AnalyticsParams& params) {
    write("design", name, params.toJson());
}

void LocalDesignEvents::progressionEvent(ProgressionStatus status, std::string_view first, std::string_view second) {
    Json params = Json::object();
    params.set("status", enumName(status));
    params.set("progression01", first);
    params.set("progression02", second);
    std::string name(first);
    name += ':';
    name += second;
    write("progression", name, params);
}

void LocalDesignEvents::write(std::string_view kind, std::string_view name, const Json& params) {
    if (!initialized_ && !warnedUninitialized_) {
        warnedUninitialized_ = true;
        Log::warning("analytics: design event sent before the design-event service was initialised");
    }
    log_.write("design", kind, name, params);
}

}  // namespace rl
