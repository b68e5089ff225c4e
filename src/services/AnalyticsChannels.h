#pragma once
// The three analytics services as the game's senders reach them, plus the value conventions every event shares.
// Without a running service hub (a tool, a test that builds none) each send is dropped with one debug line.
#include <string>
#include <string_view>

#include "game/GameEnums.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/IAttribution.h"

namespace rl {

class GameControllerScript;

class AnalyticsChannels {
public:
    // The event-reporting service first, then the design-event service with the same name and parameters.
    static void reportToBoth(std::string_view name, const AnalyticsParams& params);
    // Without parameters: a plain event and a design event that carries no value.
    static void reportToBoth(std::string_view name);
    static void reportEvent(std::string_view name, const AnalyticsParams& params);
    static void flushEvents();
    static void track(std::string_view name, const IAttribution::TextParams& params);

    // "True" when the machine has any network reachability right now, else "False".
    static std::string internetText();
    // The controller's whole days since install; 0 without a controller.
    static int daysSinceReg(const GameControllerScript* controller);
    // "rewarded", "banner", ...: the ad type as the events spell it.
    static std::string adTypeText(AdType type);
};

}  // namespace rl
