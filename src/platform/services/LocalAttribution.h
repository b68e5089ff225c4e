#pragma once
#include "platform/services/AnalyticsLog.h"
#include "platform/services/IAttribution.h"

namespace rl {

// Attribution events into the local analytics file (service "attribution", kind "event"), written at once.
class LocalAttribution : public IAttribution {
public:
    explicit LocalAttribution(AnalyticsLog& log);

    void trackEvent(std::string_view name, const TextParams& params) override;

private:
    AnalyticsLog& log_;
};

}  // namespace rl
