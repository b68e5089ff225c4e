#pragma once
// The analytics sender: formats the economy events and the generic events and sends each to the event-reporting
// service and then, with the same name and parameters, to the design-event service. It keeps no state of its own:
// the gain counter lives in the player record and days since install in the game controller.
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class GameControllerScript;

class StatisticManager : public Component {
    RL_COMPONENT(StatisticManager, Component)
public:
    Ref<GameControllerScript> gameController;  // days since install and the player record

    // "currency_spent": a weapon unlock, level-up or characteristic upgrade.
    void sendCurrensySpendEvent(const std::string& type, const std::string& item, int price, int count);
    // "currency_gained": raises the record's gain counter first and reports the new value; the caller saves.
    void sendCurrensyGainEvent(const std::string& source, int amount);
    // A named event without parameters (the design event carries no value).
    void sendEvent(const std::string& event);
    // A named event with "param_0", "param_1", ... holding the texts in order.
    void sendEvent(const std::string& event, const std::vector<std::string>& params);
    // "video_ads_complete" with "result" = "clicked"; the unit id is not reported.
    void sendAdClickedEvent(const std::string& adUnitId, AdType adType, const std::string& placement,
                            const std::string& adNetwork);
};

}  // namespace rl
