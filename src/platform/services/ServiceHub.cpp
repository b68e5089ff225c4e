#include "platform/services/ServiceHub.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/services/NetworkReachability.h"

namespace rl {

namespace {
ServiceHub* gCurrentHub = nullptr;
}  // namespace

ServiceHub::ServiceHub(Setup setup)
    : config_(std::move(setup.config)),
      log_(setup.dataDir / analyticsFileName, std::move(setup.clocks)),
      events_(log_),
      design_(log_),
      attribution_(log_),
      ads_(setup.adFill, setup.adSeed),
      web_(std::move(setup.webOpenerProgram)) {
    gCurrentHub = this;
    Log::debug("services: " + config_.redacted() + " (ads simulated, fill " + adFillText(setup.adFill) + ")");
}

ServiceHub::~ServiceHub() {
    shutdown();
    if (gCurrentHub == this) gCurrentHub = nullptr;
}

ServiceHub* ServiceHub::current() {
    return gCurrentHub;
}

bool ServiceHub::isNetworkReachable() {
    return NetworkReachability::isReachable();
}

void ServiceHub::update(double unscaledDeltaSeconds) {
    ads_.update(unscaledDeltaSeconds);
    review_.update(unscaledDeltaSeconds);
    web_.update(unscaledDeltaSeconds);
}

void ServiceHub::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    events_.flush();
}

}  // namespace rl
