#include "app/WindowedRunner.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/FrameIntervals.h"
#include "game/GameSession.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DesktopClient.h"
#include "platform/time/Time.h"

namespace rl {

namespace {
using Clock = std::chrono::steady_clock;
// Without vsync and without a target frame rate from the game, frames are paced to this rate.
constexpr int kFallbackFrameRate = 60;
// Set while the program starts (before main), for the start-up figure.
const Clock::time_point kProgramStart = Clock::now();
}  // namespace

bool WindowedRunner::displayAvailable() {
    return DesktopClient::displayAvailable();
}

int WindowedRunner::run() {
    GameSession session(sessionOptions(options_));
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "rotorline: %s\n", error.c_str());
        return session.failureExitCode();
    }
    DesktopClient client;
    DesktopClient::Settings settings;
    settings.windowWidth = options_.windowWidth;
    settings.windowHeight = options_.windowHeight;
    settings.contentDir = Resources::shared().contentRoot();
    settings.screenshotDir = options_.dataDir.empty() ? CommandLine::defaultDataDir() : options_.dataDir;
    settings.cacheDir = CommandLine::defaultCacheDir();
    if (!client.open(settings, error)) {
        std::fprintf(stderr, "rotorline: %s\n", error.c_str());
        return 1;
    }
    client.onMenuKey = [this] {
        if (onMenuKey) onMenuKey();
    };
    client.onUndoKey = [this] {
        if (onUndoKey) onUndoKey();
    };
    Engine& engine = session.engine();
    std::optional<AutoPlayer> player;
    if (options_.autoplay) {
        player.emplace(engine);
        player->setIdle(options_.idle);
    }
    // The session's engine systems turn the queued input into this frame's touches at the frame start.
    const int renderHook = engine.addHook(Engine::Phase::Render, [&client] { client.render(); });

    const long frameLimit = options_.frames.value_or(-1);
    const double secondsLimit = options_.seconds.value_or(-1);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    Clock::time_point nextFrame = start;
    double busySeconds = 0;     // whole frames: input, logic, drawing and presentation, not the pacing sleep
    double startupSeconds = 0;  // program start to the first frame presented
    FrameIntervals intervals;
    long frames = 0, drawCalls = 0, instances = 0;
    bool ended = false;
    while (!ended) {
        client.pollEvents(Input::state());
        if (client.quitRequested() || session.wantsToQuit()) break;
        const Clock::time_point now = Clock::now();
        const double dt = frames == 0 ? 1.0 / kFallbackFrameRate : std::chrono::duration<double>(now - last).count();
        if (frames > 0) intervals.add(dt);
        last = now;
        if (player) player->beforeFrame();
        engine.frame(dt);
        if (player) player->afterFrame();
        ++frames;
        drawCalls += client.stats().drawCalls;
        instances += client.stats().instances;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        ended = (frameLimit >= 0 && frames >= frameLimit) || (secondsLimit >= 0 && elapsed >= secondsLimit);
        if (ended && !options_.screenshot.empty() && !client.saveScreenshot(options_.screenshot, error)) {
            std::fprintf(stderr, "rotorline: screenshot: %s\n", error.c_str());
            client.present();
            engine.removeHook(renderHook);
            session.stop();
            return 1;
        }
        client.present();
        const Clock::time_point presented = Clock::now();
        if (frames == 1) startupSeconds = std::chrono::duration<double>(presented - kProgramStart).count();
        busySeconds += std::chrono::duration<double>(presented - now).count();
        // Pace to the game's target frame rate, or to 60 when vsync is not there to do it.
        int target = Time::targetFrameRate();
        if (target <= 0 && !client.vsyncActive()) target = kFallbackFrameRate;
        if (target > 0) {
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            const Clock::time_point after = Clock::now();
            // Far behind (a stall, a breakpoint): start counting again instead of rushing to catch up.
            if (nextFrame < after - std::chrono::milliseconds(100)) nextFrame = after;
            std::this_thread::sleep_until(nextFrame);
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (player) player->finish();
    engine.removeHook(renderHook);
    session.stop();
    client.close();
    if (frames > 0) {
        std::printf(
            "windowed: %ld frames in %.1f s (%.1f fps; whole frames with presentation would allow %.0f fps), "
            "start-up to the first frame %.0f ms, frame interval p50 %.1f ms, p99 %.1f ms, worst %.1f ms (frame %zu), "
            "%.1f draw calls and %.0f primitives per frame\n",
            frames, wall, static_cast<double>(frames) / wall, busySeconds > 0 ? frames / busySeconds : 0.0,
            startupSeconds * 1000, intervals.percentile(0.5) * 1000, intervals.percentile(0.99) * 1000,
            intervals.worst() * 1000, intervals.count() > 0 ? intervals.worstIndex() + 1 : 0,
            static_cast<double>(drawCalls) / frames, static_cast<double>(instances) / frames);
    }
    return 0;
}

}  // namespace rl
