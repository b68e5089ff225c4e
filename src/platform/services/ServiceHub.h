#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/AdFill.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/GameConfig.h"
#include "platform/services/InGameReviewDialog.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalDesignEvents.h"
#include "platform/services/LocalEventReporting.h"
#include "platform/services/LoggingHaptics.h"
#include "platform/services/ServiceClocks.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/XdgWebOpener.h"

namespace rl {

// One of each outside service, built from the configuration and the data dir. Game code reaches them through
// the interfaces; the UI and the autoplay also see the local ones' on-screen state (the ad overlay, the review
// dialog). The main loop calls update() once per frame with the unscaled frame time; shutdown() (also run by
// the destructor) flushes the buffered analytics.
class ServiceHub {
public:
    struct Setup {
        GameConfig config;
        std::filesystem::path dataDir;  // analytics.ndjson goes here
        AdFill adFill = AdFill::Always;
        uint64_t adSeed = 1;  // flaky fill draws from its own generator, so ad luck repeats under --seed
        ServiceClocks clocks;
        std::string webOpenerProgram = "xdg-open";
    };
    static constexpr const char* analyticsFileName = "analytics.ndjson";

    explicit ServiceHub(Setup setup);
    ~ServiceHub();
    ServiceHub(const ServiceHub&) = delete;
    ServiceHub& operator=(const ServiceHub&) = delete;

    // The hub of the running game (the last one created), or none.
    static ServiceHub* current();

    const GameConfig& config() const { return config_; }
    IEventReporting& events() { return events_; }
    IDesignEvents& design() { return design_; }
    IAttribution& attribution() { return attribution_; }
    IAdMediation& ads() { return ads_; }
    IHaptics& haptics() { return haptics_; }
    IReviewService& review() { return review_; }
    IWebOpener& web() { return web_; }
    // The analytics "internet" flag.
    static bool isNetworkReachable();

    AdOverlay& adOverlay() { return ads_.overlay(); }
    InGameReviewDialog& reviewDialog() { return review_; }
    LoggingHaptics& loggingHaptics() { return haptics_; }  // the desktop client sets its rumble here
    const AnalyticsLog& analyticsLog() const { return log_; }

    void update(double unscaledDeltaSeconds);
    void shutdown();

private:
    GameConfig config_;
    AnalyticsLog log_;  // before the services that write to it, so it is destroyed after them
    LocalEventReporting events_;
    LocalDesignEvents design_;
    LocalAttribution attribution_;
    SimulatedAdNetwork ads_;
    LoggingHaptics haptics_;
    InGameReviewDialog review_;
    XdgWebOpener web_;
    bool shutDown_ = false;
};

}  // namespace rl
