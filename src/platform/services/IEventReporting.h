#pragma once
#include <string_view>

#include "platform/services/AnalyticsParams.h"

namespace rl {

// The event-reporting analytics service: named events with or without parameters, held in the service's
// buffer until flush() sends them. Nothing is read back.
class IEventReporting {
public:
    virtual ~IEventReporting() = default;

    virtual void reportEvent(std::string_view name) = 0;
    virtual void reportEvent(std::string_view name, const AnalyticsParams& params) = 0;
    virtual void flush() = 0;
};

}  // namespace rl
