#include "platform/services/LocalAttribution.h"

namespace rl {

LocalAttribution::LocalAttribution(AnalyticsLog& log) : log_(log) {}

void LocalAttribution::trackEvent(std::string_view name, const TextParams& params) {
    Json object = Json::object();
    for (const auto& [key, value] : params)
        object.set(key, value);
    log_.write("attribution", "event", name, object);
}

}  // namespace rl
