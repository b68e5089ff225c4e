#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/LevelResultFile.h"
#include "game/GameControllerScript.h"
#include "game/GameSession.h"
#include "level/LevelController.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace rl {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// Without --seconds or --frames a headless run plays this long.
constexpr double kDefaultSeconds = 60.0;
// A run that stops after a number of won levels gives up after this much simulated time.
constexpr double kLevelRunCapSeconds = 1800.0;
// Samples reserved up front so the profile's own bookkeeping does not reallocate during a normal run.
constexpr long kReservedSamples = 1L << 20;
constexpr const char* kNoLevel = "(no level)";

// Logic time and heap allocations of each Engine::frame, grouped by the level current after the frame. A frame
// that brings a new level in (or the first frame, which builds the main scene) is a load frame: it is reported on
// its own and left out of the steady figures.
class FrameProfile {
public:
    explicit FrameProfile(long frames) {
        samples_.reserve(static_cast<size_t>(std::clamp(frames, 0L, kReservedSamples)));
    }

    void add(const std::string& level, bool load, double micros, uint64_t allocations) {
        if (levels_.empty() || levels_[last_] != level) {
            auto it = std::find(levels_.begin(), levels_.end(), level);
            last_ = static_cast<size_t>(it - levels_.begin());
            if (it == levels_.end()) levels_.push_back(level);
        }
        samples_.push_back({static_cast<uint32_t>(last_), load, micros, allocations});
    }

    // One line per level in the order they were first seen, then the total.
    void print() const {
        for (size_t i = 0; i < levels_.size(); ++i)
            printLine("level " + levels_[i], static_cast<int64_t>(i));
        printLine("total", -1);
    }

private:
    struct Sample {
        uint32_t level;
        bool load;
        double micros;
        uint64_t allocations;
    };

    template <class T>
    static double median(std::vector<T>& v) {
        const size_t n = v.size();
        std::nth_element(v.begin(), v.begin() + n / 2, v.end());
        const double upper = static_cast<double>(v[n / 2]);
        if (n % 2) return upper;
        const double lower = static_cast<double>(*std::max_element(v.begin(), v.begin() + n / 2));
        return (lower + upper) / 2;
    }
    // Nearest rank: the smallest value with at least p of the frames at or below it.
    static double percentile(std::vector<double>& v, double p) {
        size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
        rank = std::clamp<size_t>(rank, 1, v.size());
        std::nth_element(v.begin(), v.begin() + (rank - 1), v.end());
        return v[rank - 1];
    }

    void printLine(const std::string& label, int64_t level) const {
        std::vector<double> times;
        std::vector<uint64_t> allocations;
        size_t loads = 0;
        double loadMax = 0;
        uint64_t loadAllocations = 0;
        for (const Sample& s : samples_) {
            if (level >= 0 && s.level != static_cast<uint32_t>(level)) continue;
            if (s.load) {
                ++loads;
                loadMax = std::max(loadMax, s.micros);
                loadAllocations = std::max(loadAllocations, s.allocations);
                continue;
            }
            times.push_back(s.micros);
            allocations.push_back(s.allocations);
        }
        char loadText[96] = "";
        if (loads > 0)
            std::snprintf(loadText, sizeof loadText, "; load frames %zu, max %.1f us, allocations max %llu", loads,
                          loadMax, static_cast<unsigned long long>(loadAllocations));
        if (times.empty()) {
            std::printf("profile: %s: frames 0%s\n", label.c_str(), loadText);
            return;
        }
        const double maxTime = *std::max_element(times.begin(), times.end());
        const uint64_t maxAllocations = *std::max_element(allocations.begin(), allocations.end());
        double sumAllocations = 0;
        for (uint64_t a : allocations)
            sumAllocations += static_cast<double>(a);
        const double meanAllocations = sumAllocations / static_cast<double>(allocations.size());
        const double medianTime = median(times);
        const double p99 = percentile(times, 0.99);
        const double medianAllocations = median(allocations);
        std::printf(
            "profile: %s: frames %zu, logic median %.1f us, p99 %.1f us, max %.1f us, allocations per frame median "
            "%.1f, mean %.2f, max %llu, total %llu%s\n",
            label.c_str(), times.size(), medianTime, p99, maxTime, medianAllocations, meanAllocations,
            static_cast<unsigned long long>(maxAllocations), static_cast<unsigned long long>(sumAllocations), loadText);
    }

    std::vector<std::string> levels_;
    size_t last_ = 0;
    std::vector<Sample> samples_;
};

GameControllerScript* findGameController(Scene& scene) {
    for (GameObject* o : scene.allObjects())
        if (auto* c = o->getComponent<GameControllerScript>()) return c;
    return nullptr;
}

}  // namespace

long HeadlessRunner::framesToRun() const {
    if (options_.frames) return *options_.frames;
    double seconds = options_.seconds.value_or(options_.autoplayLevels > 0 ? kLevelRunCapSeconds : kDefaultSeconds);
    return static_cast<long>(std::llround(seconds / kFrameSeconds));
}

bool HeadlessRunner::loadReplay(InputRecording& recording) const {
    std::string error;
    if (!recording.load(options_.replay, error)) {
        std::fprintf(stderr, "rotorline: --replay: %s\n", error.c_str());
        return false;
    }
    if (recording.version == ROTORLINE_VERSION) return true;
    const std::string which = "\"" + options_.replay + "\" was recorded by rotorline " + recording.version +
                              ", this is rotorline " ROTORLINE_VERSION;
    if (!options_.replayAnyVersion) {
        std::fprintf(stderr, "rotorline: %s; it may not play the same (--replay-any-version plays it anyway)\n",
                     which.c_str());
        return false;
    }
    std::fprintf(stderr, "rotorline: warning: %s; playing on, the run may differ\n", which.c_str());
    return true;
}

int HeadlessRunner::run() {
    GameSessionOptions sessionSettings = sessionOptions(options_);
    InputRecording recording;
    const bool replaying = !options_.replay.empty();
    if (replaying) {
        if (!loadReplay(recording)) return 2;
        sessionSettings.seed = recording.seed;
        sessionSettings.ads = recording.ads;
        sessionSettings.screenWidth = recording.screenWidth;
        sessionSettings.screenHeight = recording.screenHeight;
    }
    GameSession session(sessionSettings);
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "rotorline: %s\n", error.c_str());
        return session.failureExitCode();
    }
    const long frames = replaying ? recording.frames : framesToRun();
    std::optional<AutoPlayer> player;
    // A replay's inputs all come from the file.
    if (options_.autoplay && !replaying) {
        player.emplace(session.engine());
        player->setIdle(options_.idle);
    }
    long frameIndex = 0;
    const bool recordingRun = !options_.record.empty();
    if (recordingRun) {
        recording.version = ROTORLINE_VERSION;
        recording.seed = sessionSettings.seed;
        recording.ads = sessionSettings.ads;
        recording.screenWidth = sessionSettings.screenWidth;
        recording.screenHeight = sessionSettings.screenHeight;
        Input::state().setEventSink([&](const InputState::Event& e) { recording.entries.push_back({frameIndex, e}); });
    }
    size_t nextReplayed = 0;
    std::optional<FrameProfile> profile;
    Ref<GameControllerScript> controller;
    if (options_.profile) {
        profile.emplace(frames);
        controller = findGameController(session.engine().scene());
    }
    const std::string noLevel = kNoLevel;
    const LevelController* lastLevel = nullptr;
    Ref<LevelController> lastLevelRef;
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < frames && !session.wantsToQuit(); ++i) {
        frameIndex = i;
        if (player) player->beforeFrame();  // its touches reach this frame
        for (; nextReplayed < recording.entries.size() && replaying && recording.entries[nextReplayed].frame <= i;
             ++nextReplayed)
            Input::state().feed(recording.entries[nextReplayed].event);
        if (profile) {
            const auto start = std::chrono::steady_clock::now();
            AllocationCounter::begin();
            session.engine().frame(kFrameSeconds);
            const uint64_t allocations = AllocationCounter::end();
            const double micros =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            LevelController* level = controller ? controller->currentLevelController() : nullptr;
            // A level object that was not there after the last frame was built in this one.
            const bool load = i == 0 || (level && (level != lastLevel || !lastLevelRef));
            lastLevel = level;
            lastLevelRef = level;
            profile->add(level ? level->gameObject()->name() : noLevel, load, micros, allocations);
        } else {
            session.engine().frame(kFrameSeconds);
        }
        frameIndex = i + 1;  // events queued from here on reach the next frame
        if (player) {
            player->afterFrame();
            // The run ends once the last win's result screens are confirmed, so the saved record holds it.
            if (options_.autoplayLevels > 0 && player->levelsWon() >= options_.autoplayLevels &&
                player->lastWinConfirmed())
                break;
            if (!options_.level.empty() && player->levelsLost() > 0) break;  // one level played: its outcome
        }
    }
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (player) player->finish();
    session.stop();
    if (player && !options_.results.empty() && !LevelResultFile::write(options_.results, player->results(), error)) {
        std::fprintf(stderr, "rotorline: --results: %s\n", error.c_str());
        return 1;
    }
    if (recordingRun) {
        Input::state().setEventSink({});
        recording.frames = frameIndex;
        if (!recording.save(options_.record, error)) {
            std::fprintf(stderr, "rotorline: --record: %s\n", error.c_str());
            return 1;
        }
    }
    double simulated = static_cast<double>(Time::frameCount()) * kFrameSeconds;
    std::printf("headless: %d frames, %.1f s simulated in %.0f ms (%.0fx real time)\n", Time::frameCount(), simulated,
                wallMs, wallMs > 0 ? simulated * 1000.0 / wallMs : 0.0);
    if (profile) profile->print();
    if (player && !options_.level.empty() && player->levelsLost() > 0) {
        std::fprintf(stderr, "rotorline: --level %s was lost by the built-in player\n", options_.level.c_str());
        return 1;
    }
    // A level that never ends (a target out of reach, a stage that never completes) is no success either.
    if (player && !options_.level.empty() && player->levelsWon() == 0) {
        std::fprintf(stderr, "rotorline: --level %s did not end in %.0f s of play\n", options_.level.c_str(),
                     simulated);
        return 1;
    }
    return 0;
}

}  // namespace rl
