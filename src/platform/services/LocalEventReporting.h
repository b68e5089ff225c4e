#pragma once
#include <string>
#include <vector>

#include "platform/services/AnalyticsLog.h"
#include "platform/services/IEventReporting.h"

namespace rl {

// Event reporting into the local analytics file (service "events"). Events are stamped when reported and kept
// in memory until flush(), which writes them followed by a "flush" line. Pending events are also written when
// the service is destroyed, and when the buffer reaches maxBufferedEvents, so nothing is lost and memory stays
// bounded. The log must outlive the service.
class LocalEventReporting : public IEventReporting {
public:
    static constexpr size_t maxBufferedEvents = 512;

    explicit LocalEventReporting(AnalyticsLog& log);
    ~LocalEventReporting() override;

    void reportEvent(std::string_view name) override;
    void reportEvent(std::string_view name, const AnalyticsParams& params) override;
    void flush() override;

    size_t pendingEvents() const { return pending_.size(); }

private:
    void buffer(std::string line);

    AnalyticsLog& log_;
    std::vector<std::string> pending_;  // finished lines, oldest first
};

}  // namespace rl
