#include "services/StatisticManager.h"

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/services/AnalyticsParams.h"
#include "player/PlayerMC.h"
#include "services/AnalyticsChannels.h"

namespace rl {

RL_REGISTER_COMPONENT(StatisticManager)

void StatisticManager::describe(TypeBuilder<StatisticManager>& t) {
    t.field("gameController", &StatisticManager::gameController);
}

void StatisticManager::sendCurrensySpendEvent(const std::string& type, const std::string& item, int price, int count) {
    AnalyticsParams params;
    params.add("currency", "money")
        .add("type", type)
        .add("internet", AnalyticsChannels::internetText())
        .add("days_since_reg", AnalyticsChannels::daysSinceReg(gameController.get()))
        .add("item", item)
        .add("price", price)
        .add("count", count);
    AnalyticsChannels::reportToBoth("currency_spent", params);
}

void StatisticManager::sendCurrensyGainEvent(const std::string& source, int amount) {
    PlayerMC* record = gameController ? gameController->playerMC.get() : nullptr;
    int count = 0;
    if (record) {
        count = record->currencyGainCount = Mathf::saturatingAdd(record->currencyGainCount, 1);
    } else {
        Log::error("StatisticManager: gameController.playerMC is not set; \"currency_gained\" reports count 0");
    }
    AnalyticsParams params;
    params.add("currency", "money")
        .add("internet", AnalyticsChannels::internetText())
        .add("days_since_reg", AnalyticsChannels::daysSinceReg(gameController.get()))
        .add("source", source)
        .add("amount", amount)
        .add("count", count);
    AnalyticsChannels::reportToBoth("currency_gained", params);
}

void StatisticManager::sendEvent(const std::string& event) {
    AnalyticsChannels::reportToBoth(event);
}

void StatisticManager::sendEvent(const std::string& event, const std::vector<std::string>& params) {
    AnalyticsParams out;
    for (size_t i = 0; i < params.size(); ++i)
        out.add("param_" + std::to_string(i), params[i]);
    AnalyticsChannels::reportToBoth(event, out);
}

void StatisticManager::sendAdClickedEvent(const std::string& /*adUnitId*/, AdType adType, const std::string& placement,
                                          const std::string& adNetwork) {
    AnalyticsParams params;
    params.add("ad_type", AnalyticsChannels::adTypeText(adType))
        .add("placement", placement)
        .add("internet", AnalyticsChannels::internetText())
        .add("days_since_reg", AnalyticsChannels::daysSinceReg(gameController.get()))
        .add("ad_network", adNetwork)
        .add("result", "clicked");
    AnalyticsChannels::reportToBoth("video_ads_complete", params);
}

}  // namespace rl
