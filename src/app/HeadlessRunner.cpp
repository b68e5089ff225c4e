#include "app/HeadlessRunner.h"

#include <optional>

#include "app/AutoPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace rl {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// Without --seconds or --frames a headless run plays this long.
constexpr double kDefaultSeconds = 60.0;
}  // namespace

long HeadlessRunner::framesToRun() const {
    if (options_.frames) return *options_.frames;
    double seconds = options_.seconds.value_or(kDefaultSeconds);
    return static_cast<long>(std::llround(seconds / kFrameSeconds));
}

int HeadlessRunner::run() {
    GameSession session(sessionOptions(options_));
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "rotorline: %s\n", error.c_str());
        return 1;
    }
    const long frames = framesToRun();
    std::optional<AutoPlayer> player;
    if (options_.autoplay) player.emplace(session.engine());
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < frames && !session.wantsToQuit(); ++i) {
        if (player) player->beforeFrame();  // its touches reach this frame
        session.engine().frame(kFrameSeconds);
        if (player) player->afterFrame();
    }
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (player) player->finish();
    session.stop();
    double simulated = static_cast<double>(Time::frameCount()) * kFrameSeconds;
    std::printf("headless: %d frames, %.1f s simulated in %.0f ms (%.0fx real time)\n", Time::frameCount(), simulated,
                wallMs, wallMs > 0 ? simulated * 1000.0 / wallMs : 0.0);
    return 0;
}

}  // namespace rl
