#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceHub.h"
#include "platform/services/TempDir.h"
#include "platform/time/Time.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "services/RecordingGameController.h"
#include "services/StatisticManager.h"
#include "support/MainSceneBuilder.h"

namespace rl::test {

// A running engine with the outside services pumped every frame (the simulated ad network's callbacks and the
// delayed calls run for real), a preference store in a temp data dir, and the game controller wired to a player
// record, the analytics sender and the ad manager (tests/support/content/scenes/services_*). start() picks the ad
// fill and the controller.
class ServicesFixture : public testing::Test {
protected:
    static constexpr double frameSeconds = 1.0 / 60.0;

    ~ServicesFixture() override {
        engine.reset();  // components go first, while the services they unsubscribe from still exist
        hub.reset();
        PlayerPrefs::setInstance(nullptr);
    }

    void start(AdFill fill, bool recordingController = true) {
        ASSERT_TRUE(dir.ok());
        dataDir = dir / "data";
        ASSERT_TRUE(prefs.open(dataDir.string()));
        PlayerPrefs::setInstance(&prefs);
        engine = std::make_unique<Engine>();
        ServiceHub::Setup setup;
        setup.dataDir = dataDir;
        setup.adFill = fill;
        setup.clocks = {[] { return Time::timeAsDouble(); }, [] { return Time::unscaledTimeAsDouble(); }};
        hub = std::make_unique<ServiceHub>(std::move(setup));
        engine->addHook(Engine::Phase::AfterUpdate, [this] { hub->update(Time::unscaledDeltaTime()); });
        hub->design().initialize();  // as the game does before any event

        GameObject* scene = MainSceneBuilder::load(
            engine->scene(), recordingController ? "scenes/services_recording" : "scenes/services_quiet");
        ASSERT_NE(scene, nullptr);
        controller = MainSceneBuilder::component<GameControllerScript>(*scene, "GameController");
        ASSERT_NE(controller, nullptr);
        recorder = dynamic_cast<RecordingGameController*>(controller);
        player = controller->playerMC.get();
        stats = controller->statisticManager.get();
        ads = controller->advManager.get();
        adsObject = ads->gameObject();
        player->loadPrefs();
    }

    // Starts the ad service and waits for the first video (with a filling network).
    void startAdsAndWaitForAVideo() {
        ads->initAdsSDK();
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5)) << "no video was loaded";
    }

    void run(double seconds) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 0; i < frames; ++i)
            engine->frame(frameSeconds);
    }
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += frameSeconds) {
            if (done()) return true;
            engine->frame(frameSeconds);
        }
        return done();
    }

    SimulatedAdNetwork& network() { return dynamic_cast<SimulatedAdNetwork&>(hub->ads()); }
    AdOverlay& overlay() { return hub->adOverlay(); }
    const std::string& unit() const { return ads->adUnitAndroidRewardedId; }

    // Every line of analytics.ndjson, in file order.
    std::vector<Json> analyticsLines() const {
        std::vector<Json> lines;
        const std::string text = TempDir::read(dataDir / ServiceHub::analyticsFileName);
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            std::optional<Json> line = Json::parse(std::string_view(text).substr(begin, end - begin));
            EXPECT_TRUE(line.has_value()) << "not JSON: " << text.substr(begin, end - begin);
            if (line) lines.push_back(std::move(*line));
            begin = end + 1;
        }
        return lines;
    }
    // The lines of one service, optionally only those of one name ("flush" lines included for "events").
    std::vector<Json> linesOf(std::string_view service, std::string_view name = {}) const {
        std::vector<Json> out;
        for (Json& line : analyticsLines())
            if (line["service"].asString() == service && (name.empty() || line["name"].asString() == name))
                out.push_back(std::move(line));
        return out;
    }
    static std::vector<std::string> names(const std::vector<Json>& lines) {
        std::vector<std::string> out;
        for (const Json& line : lines)
            out.push_back(line["name"].asString());
        return out;
    }
    static std::vector<std::string> paramKeys(const Json& line) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : line["params"].members())
            keys.push_back(key);
        return keys;
    }
    // The line's parameters: these keys in this order, each of the expected kind and value.
    using Params = std::vector<std::pair<std::string, Json>>;
    static void expectParams(const Json& line, const Params& expected) {
        SCOPED_TRACE(line.dump());
        const auto& members = line["params"].members();
        ASSERT_EQ(members.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(members[i].first, expected[i].first);
            EXPECT_EQ(members[i].second.kind(), expected[i].second.kind()) << expected[i].first;
            EXPECT_TRUE(members[i].second == expected[i].second) << expected[i].first;
        }
    }
    static std::string internetNow() { return ServiceHub::isNetworkReachable() ? "True" : "False"; }

    TempDir dir;
    std::filesystem::path dataDir;
    PlayerPrefs prefs;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ServiceHub> hub;
    GameControllerScript* controller = nullptr;
    RecordingGameController* recorder = nullptr;  // set when the recording controller is used
    PlayerMC* player = nullptr;
    StatisticManager* stats = nullptr;
    GameObject* adsObject = nullptr;
    AdvManager* ads = nullptr;
};

}  // namespace rl::test
