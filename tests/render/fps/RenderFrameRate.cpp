// Frame-rate probe of the desktop renderer: a field of primitives drawn as fast as the GL allows, no vsync.
//   rotorline_render_fps [primitives=2000] [frames=300] [screenshot.png] [all]
// "all" puts the whole field in view (nothing culled).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DesktopClient.h"
#include "render/RenderScenes.h"

int main(int argc, char** argv) {
    const int primitives = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const std::string shot = argc > 3 ? argv[3] : "";
    const bool all = argc > 4 && std::string(argv[4]) == "all";

    rl::Engine engine;
    rl::testscenes::fillField(engine.scene(), primitives, all);
    rl::DesktopClient client;
    rl::DesktopClient::Settings settings;
    settings.vsync = false;
    settings.audio = false;
    std::string error;
    if (!client.open(settings, error)) {
        std::fprintf(stderr, "rotorline_render_fps: %s\n", error.c_str());
        return 1;
    }
    engine.addHook(rl::Engine::Phase::Render, [&client] { client.render(); });
    // Warm up (shader compiles, first uploads) before timing.
    for (int i = 0; i < 20; ++i) {
        client.pollEvents(rl::Input::state());
        engine.frame(1.0 / 60);
        client.present();
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        client.pollEvents(rl::Input::state());
        engine.frame(1.0 / 60);
        if (i == frames - 1 && !shot.empty() && !client.saveScreenshot(shot, error))
            std::fprintf(stderr, "rotorline_render_fps: %s\n", error.c_str());
        client.present();
    }
    // glFinish-equivalent: the last swap has been queued; count it in.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%d primitives at %dx%d: %d frames in %.2f s = %.1f fps, %d draw calls, %d instances per frame\n",
                primitives, settings.windowWidth, settings.windowHeight, frames, seconds, frames / seconds,
                client.stats().drawCalls, client.stats().instances);
    return 0;
}
