#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/LogCapture.h"
#include "platform/services/SimulatedAdNetwork.h"

using namespace rl;
using rl::test::LogCapture;

namespace {

constexpr const char* unit = "rewarded-unit-under-test";
constexpr double frame = 1.0 / 60.0;

// Records every callback as one short line, in order.
struct CallbackRecorder {
    std::vector<std::string> calls;

    AdCallbacks callbacks() {
        AdCallbacks c;
        c.loaded = [this](const std::string& id) { calls.push_back("loaded " + id); };
        c.loadFailed = [this](const std::string& id, int code) {
            calls.push_back("loadFailed " + id + " " + std::to_string(code));
        };
        c.displayFailed = [this](const std::string& id, int code) {
            calls.push_back("displayFailed " + id + " " + std::to_string(code));
        };
        c.displayed = [this](const std::string& id) { calls.push_back("displayed " + id); };
        c.clicked = [this](const std::string& id, const std::string& network) {
            calls.push_back("clicked " + id + " " + network);
        };
        c.rewardReceived = [this](const std::string& id, const std::string& network) {
            calls.push_back("reward " + id + " " + network);
        };
        c.hidden = [this](const std::string& id) { calls.push_back("hidden " + id); };
        return c;
    }
};

void runFrames(SimulatedAdNetwork& network, double seconds) {
    const int frames = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < frames; ++i)
        network.update(frame);
}

// A network that has been initialised and holds one loaded video for `unit`.
struct AdsWithLoadedVideo : ::testing::Test {
    SimulatedAdNetwork network{AdFill::Always, 1};
    CallbackRecorder recorder;

    void SetUp() override {
        network.setCallbacks(recorder.callbacks());
        network.initialise("sdk", "USER_ID", [] {});
        runFrames(network, SimulatedAdNetwork::initialiseSeconds);
        network.loadRewarded(unit);
        runFrames(network, SimulatedAdNetwork::loadSeconds);
        ASSERT_TRUE(network.isReady(unit));
        recorder.calls.clear();
    }
};

}  // namespace

TEST_F(AdsWithLoadedVideo, CallbacksArriveInTheDocumentedOrderForEveryWayAVideoEnds) {
    struct Case {
        const char* name;
        std::function<void(SimulatedAdNetwork&)> play;
        std::vector<std::string> expected;
    };
    const std::string id = unit;
    const std::string by = SimulatedAdNetwork::networkName;
    const std::vector<Case> cases = {
        {"runs out on its own",
         [](SimulatedAdNetwork& n) { runFrames(n, SimulatedAdNetwork::videoSeconds); },
         {"displayed " + id, "reward " + id + " " + by, "hidden " + id}},
        {"watched to the end",
         [](SimulatedAdNetwork& n) { n.overlay().watchToEnd(); },
         {"displayed " + id, "reward " + id + " " + by, "hidden " + id}},
        {"clicked, then watched",
         [](SimulatedAdNetwork& n) {
             runFrames(n, 1.0);
             n.overlay().tap();
             runFrames(n, SimulatedAdNetwork::videoSeconds);
         },
         {"displayed " + id, "clicked " + id + " " + by, "reward " + id + " " + by, "hidden " + id}},
        {"closed early",
         [](SimulatedAdNetwork& n) {
             runFrames(n, 1.0);
             n.overlay().closeEarly();
         },
         {"displayed " + id, "hidden " + id}},
        {"clicked, then closed early",
         [](SimulatedAdNetwork& n) {
             n.overlay().tap();
             n.overlay().closeEarly();
         },
         {"displayed " + id, "clicked " + id + " " + by, "hidden " + id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        if (!network.isReady(unit)) {
            network.loadRewarded(unit);
            runFrames(network, SimulatedAdNetwork::loadSeconds);
            recorder.calls.clear();
        }
        network.showRewarded(unit, "x3_money");
        ASSERT_TRUE(network.overlay().visible());
        EXPECT_EQ(network.overlay().placement(), "x3_money");
        EXPECT_FALSE(network.isReady(unit)) << "a shown video is used up";
        c.play(network);
        EXPECT_EQ(recorder.calls, c.expected);
        EXPECT_FALSE(network.overlay().visible());
        // Nothing more arrives afterwards, and the overlay's buttons are dead.
        network.overlay().tap();
        network.overlay().closeEarly();
        runFrames(network, SimulatedAdNetwork::videoSeconds);
        EXPECT_EQ(recorder.calls, c.expected);
        EXPECT_FALSE(network.isReady(unit));
    }
}

TEST_F(AdsWithLoadedVideo, TheVideoRunsOnRealTimeAndIsStillPlayingJustBeforeItsEnd) {
    network.showRewarded(unit, "rearm_airstrike_form_game");
    runFrames(network, 1.0);
    EXPECT_NEAR(network.overlay().secondsLeft(), SimulatedAdNetwork::videoSeconds - 1.0, 1e-6);
    EXPECT_NEAR(network.overlay().progress(), 1.0 / 3.0, 1e-6);
    runFrames(network, SimulatedAdNetwork::videoSeconds - 1.0 - frame);
    EXPECT_TRUE(network.overlay().visible());
    EXPECT_EQ(recorder.calls.size(), 1u);  // displayed only
    network.update(frame);
    EXPECT_FALSE(network.overlay().visible());
    EXPECT_EQ(recorder.calls.size(), 3u);
}

TEST_F(AdsWithLoadedVideo, CallbacksMayLoadShowOrUnsubscribeFromInsideACallback) {
    // The game reloads from its hidden callback; another component unsubscribes everything on reward.
    AdCallbacks c = recorder.callbacks();
    c.hidden = [this](const std::string& id) {
        recorder.calls.push_back("hidden " + id);
        network.loadRewarded(id);
    };
    network.setCallbacks(c);
    network.showRewarded(unit, "free_money");
    network.overlay().watchToEnd();
    EXPECT_TRUE(network.isLoading(unit));
    runFrames(network, SimulatedAdNetwork::loadSeconds);
    ASSERT_TRUE(network.isReady(unit));

    AdCallbacks leaving = recorder.callbacks();
    leaving.rewardReceived = [this](const std::string&, const std::string&) {
        recorder.calls.push_back("reward, unsubscribing");
        network.setCallbacks({});
    };
    network.setCallbacks(leaving);
    recorder.calls.clear();
    network.showRewarded(unit, "free_money");
    network.overlay().watchToEnd();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"displayed " + std::string(unit), "reward, unsubscribing"}));
}

TEST_F(AdsWithLoadedVideo, ShowingWhileAVideoIsOnScreenOrWithNothingLoadedFailsToDisplay) {
    network.showRewarded(unit, "a");
    network.showRewarded(unit, "b");
    EXPECT_EQ(recorder.calls.back(),
              "displayFailed " + std::string(unit) + " " + std::to_string(AdErrorCode::alreadyShowing));
    EXPECT_EQ(network.overlay().placement(), "a");
    network.overlay().closeEarly();
    recorder.calls.clear();
    network.showRewarded(unit, "c");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"displayFailed " + std::string(unit) + " " +
                                                        std::to_string(AdErrorCode::notReady)}));
    EXPECT_FALSE(network.overlay().visible());
}

TEST(SimulatedAdLoading, NothingIsReadyBeforeInitialisationAndTheLoadHaveCompleted) {
    SimulatedAdNetwork network(AdFill::Always, 1);
    CallbackRecorder recorder;
    network.setCallbacks(recorder.callbacks());
    int initialised = 0;

    network.loadRewarded(unit);  // too early: fails on the next update
    network.initialise("sdk", "USER_ID", [&] { ++initialised; });
    network.update(0.25);
    EXPECT_FALSE(network.isInitialised());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"loadFailed " + std::string(unit) + " " +
                                                        std::to_string(AdErrorCode::notInitialised)}));
    network.update(0.25);
    EXPECT_TRUE(network.isInitialised());
    EXPECT_EQ(initialised, 1);

    recorder.calls.clear();
    network.loadRewarded(unit);
    network.loadRewarded(unit);  // already in flight: one answer only
    runFrames(network, SimulatedAdNetwork::loadSeconds - frame);
    EXPECT_FALSE(network.isReady(unit));
    EXPECT_TRUE(network.isLoading(unit));
    EXPECT_TRUE(recorder.calls.empty());
    network.update(frame);
    EXPECT_TRUE(network.isReady(unit));
    EXPECT_FALSE(network.isReady("some-other-unit"));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"loaded " + std::string(unit)}));
    runFrames(network, 5);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST(SimulatedAdLoading, ALoadStartedFromTheInitialisedCallbackTakesItsFullTime) {
    SimulatedAdNetwork network(AdFill::Always, 1);
    network.initialise("sdk", "USER_ID", [&] { network.loadRewarded(unit); });
    network.update(SimulatedAdNetwork::initialiseSeconds);
    network.update(SimulatedAdNetwork::loadSeconds - 0.01);
    EXPECT_FALSE(network.isReady(unit));
    network.update(0.01);
    EXPECT_TRUE(network.isReady(unit));
}

TEST(SimulatedAdLoading, NeverFillFailsEveryLoadWithNoFill) {
    SimulatedAdNetwork network(AdFill::Never, 1);
    CallbackRecorder recorder;
    network.setCallbacks(recorder.callbacks());
    network.initialise("sdk", "USER_ID", nullptr);
    network.update(SimulatedAdNetwork::initialiseSeconds);
    for (int i = 0; i < 5; ++i) {
        network.loadRewarded(unit);
        runFrames(network, SimulatedAdNetwork::loadSeconds);
        EXPECT_FALSE(network.isReady(unit));
    }
    EXPECT_EQ(recorder.calls, std::vector<std::string>(
                                  5, "loadFailed " + std::string(unit) + " " + std::to_string(AdErrorCode::noFill)));
    network.showRewarded(unit, "x3_money");
    EXPECT_FALSE(network.overlay().visible());
    EXPECT_EQ(recorder.calls.back().rfind("displayFailed", 0), 0u);
}

namespace {

// Outcomes of a flaky network: per load "L" or "F", per show of a loaded video "S" or "D" (display failed).
std::string flakyTranscript(uint64_t seed, int attempts) {
    SimulatedAdNetwork network(AdFill::Flaky, seed);
    CallbackRecorder recorder;
    network.setCallbacks(recorder.callbacks());
    network.initialise("sdk", "USER_ID", nullptr);
    network.update(SimulatedAdNetwork::initialiseSeconds);
    std::string transcript;
    for (int i = 0; i < attempts; ++i) {
        network.loadRewarded(unit);
        network.update(SimulatedAdNetwork::loadSeconds);
        if (!network.isReady(unit)) {
            transcript += 'F';
            continue;
        }
        transcript += 'L';
        recorder.calls.clear();
        network.showRewarded(unit, "p");
        if (network.overlay().visible()) {
            transcript += 'S';
            network.overlay().watchToEnd();
            EXPECT_EQ(recorder.calls.size(), 3u);
        } else {
            transcript += 'D';
            EXPECT_EQ(recorder.calls, (std::vector<std::string>{"displayFailed " + std::string(unit) + " " +
                                                                std::to_string(AdErrorCode::displayFailed)}));
            EXPECT_FALSE(network.isReady(unit)) << "a video that failed to display is used up too";
        }
    }
    return transcript;
}

}  // namespace

TEST(SimulatedAdLoading, FlakyFillFailsAboutHalfTheLoadsAndOneShowInTenRepeatablyUnderASeed) {
    const std::string transcript = flakyTranscript(42, 600);
    const auto count = [&](char c) { return static_cast<int>(std::count(transcript.begin(), transcript.end(), c)); };
    const int loads = count('F') + count('L');
    ASSERT_EQ(loads, 600);
    EXPECT_GT(count('F'), 240);
    EXPECT_LT(count('F'), 360);
    const int shows = count('S') + count('D');
    EXPECT_GT(count('D'), shows / 25);  // about one in ten
    EXPECT_LT(count('D'), shows / 5);

    EXPECT_EQ(flakyTranscript(42, 600), transcript);
    EXPECT_NE(flakyTranscript(43, 600), transcript);
}

TEST(SimulatedAdLoading, NoKeyOrUnitIdOrUserIdEverReachesTheLog) {
    const std::string key = "SDKKEY_7f3a9c0e1d2b4a6f8e0c1b3d5f7a9e2c4b6d8f0a1c3e5b7d9f2a4c6e8b0d1f3a5c7e9b2d4f6a8c0e1";
    const std::string rewarded = "a1b2c3d4e5f60718";
    const std::string user = "USER_ID_SECRET_42";
    LogCapture capture;
    for (AdFill fill : {AdFill::Always, AdFill::Never, AdFill::Flaky}) {
        SimulatedAdNetwork network(fill, 3);
        network.loadRewarded(rewarded);
        network.initialise(key, user, nullptr);
        network.initialise(key, user, nullptr);
        for (int i = 0; i < 40; ++i) {
            network.update(SimulatedAdNetwork::initialiseSeconds);
            network.loadRewarded(rewarded);
            network.loadRewarded(rewarded);
            network.update(SimulatedAdNetwork::loadSeconds);
            network.showRewarded(rewarded, "bonus_level");
            network.showRewarded(rewarded, "bonus_level");
            network.overlay().tap();
            if (i % 2)
                network.overlay().closeEarly();
            else
                network.update(SimulatedAdNetwork::videoSeconds);
        }
    }
    ASSERT_FALSE(capture.lines().empty()) << "the flow logs at debug level, so the check means something";
    EXPECT_FALSE(capture.contains(key));
    EXPECT_FALSE(capture.contains(key.substr(0, 12)));
    EXPECT_FALSE(capture.contains(rewarded));
    EXPECT_FALSE(capture.contains(user));
}
