#pragma once
#include "platform/services/AnalyticsLog.h"
#include "platform/services/IDesignEvents.h"

namespace rl {

// Design events into the local analytics file (service "design"), each written at once:
//   initialize()          kind "init", name "init"
//   designEvent(...)      kind "design"; a value goes in as {"value": v}
//   progressionEvent(...) kind "progression", name "first:second",
//                         params {"status": "Complete", "progression01": first, "progression02": second}
// Events before initialize() are still written; the first one logs a warning (the game initialises first).
class LocalDesignEvents : public IDesignEvents {
public:
    explicit LocalDesignEvents(AnalyticsLog& log);

    void initialize() override;
    void designEvent(std::string_view name) override;
    void designEvent(std::string_view name, float value) override;
    void designEvent(std::string_view name, const AnalyticsParams& params) override;
    void progressionEvent(ProgressionStatus status, std::string_view first, std::string_view second) override;

    bool isInitialized() const { return initialized_; }

private:
    void write(std::string_view kind, std::string_view name, const Json& params);

    AnalyticsLog& log_;
    bool initialized_ = false;
    bool warnedUninitialized_ = false;
};

}  // namespace rl
