#include "services/AnalyticsChannels.h"

#include <cctype>

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ServiceHub.h"

namespace rl {

namespace {

ServiceHub* hubOrNote(std::string_view name) {
    ServiceHub* hub = ServiceHub::current();
    if (!hub) Log::debug("analytics: no services running; \"" + std::string(name) + "\" dropped");
    return hub;
}

}  // namespace

void AnalyticsChannels::reportToBoth(std::string_view name, const AnalyticsParams& params) {
    if (ServiceHub* hub = hubOrNote(name)) {
        hub->events().reportEvent(name, params);
        hub->design().designEvent(name, params);
    }
}

void AnalyticsChannels::reportToBoth(std::string_view name) {
    if (ServiceHub* hub = hubOrNote(name)) {
        hub->events().reportEvent(name);
        hub->design().designEvent(name);
    }
}

void AnalyticsChannels::reportEvent(std::string_view name, const AnalyticsParams& params) {
    if (ServiceHub* hub = hubOrNote(name)) hub->events().reportEvent(name, params);
}

void AnalyticsChannels::flushEvents() {
    if (ServiceHub* hub = ServiceHub::current()) hub->events().flush();
}

void AnalyticsChannels::track(std::string_view name, const IAttribution::TextParams& params) {
    if (ServiceHub* hub = hubOrNote(name)) hub->attribution().trackEvent(name, params);
}

std::string AnalyticsChannels::internetText() {
    return NetworkReachability::isReachable() ? "True" : "False";
}

int AnalyticsChannels::daysSinceReg(const GameControllerScript* controller) {
    return controller ? controller->daysSinceInstall : 0;
}

std::string AnalyticsChannels::adTypeText(AdType type) {
    std::string text = enumName(type);
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace rl
