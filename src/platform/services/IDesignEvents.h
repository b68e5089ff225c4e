#pragma once
#include <string_view>

#include "platform/content/EnumNames.h"
#include "platform/services/AnalyticsParams.h"

namespace rl {

RL_ENUM(ProgressionStatus, Start, Complete, Fail)

// The design-event analytics service: initialised once at start-up, then design events (plain, with a value or
// with parameters) and progression events (a status and two name parts such as "act2", "level0").
class IDesignEvents {
public:
    virtual ~IDesignEvents() = default;

    virtual void initialize() = 0;
    virtual void designEvent(std::string_view name) = 0;
    virtual void designEvent(std::string_view name, float value) = 0;
    virtual void designEvent(std::string_view name, const AnalyticsParams& params) = 0;
    virtual void progressionEvent(ProgressionStatus status, std::string_view first, std::string_view second) = 0;
};

}  // namespace rl
