#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/Letterbox.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShadowGovernor.h"

namespace rl {

class AtlasTexture;
class AudioDevice;
class AudioMixer;
class GameWindow;
class GamepadRumble;
class InputState;
class SceneAudio;
class SdlInputBridge;
class ServiceOverlayView;
class UiRenderer;
class WorldRenderer;

// Everything the game needs to be a desktop program, behind one small interface for the windowed runner:
// the window with its GL context, the renderer of the scene and UI models, sound, mouse and touch input,
// the window keys (Esc menu, F11 fullscreen, F12 screenshot), PNG screenshots and a game controller's rumble
// for the haptics.
class DesktopClient {
public:
    struct Settings {
        int windowWidth = 540, windowHeight = 960;
        bool vsync = true;
        bool hidden = false;  // tests and probes
        bool audio = true;
        std::string contentDir;     // pictures for materials (content/textures); may be empty
        std::string screenshotDir;  // where F12 writes; empty: the working directory
        std::string cacheDir;       // start-up cache (the atlas); empty: build everything each time
    };
    struct FrameStats {
        int drawCalls = 0;  // of the last rendered frame
        int instances = 0;  // 3D primitives and particles drawn
    };

    DesktopClient();
    ~DesktopClient();
    DesktopClient(const DesktopClient&) = delete;
    DesktopClient& operator=(const DesktopClient&) = delete;

    // False with a one-line reason (no display, no GL 3.3, no font). Sound failing only logs: the game runs silent.
    bool open(const Settings& settings, std::string& error);
    void close();

    // False when no window can be opened here (no X11 or Wayland display, or SDL has no video driver for it).
    static bool displayAvailable();
    // Where F12 writes its pictures from now on.
    void setScreenshotDir(std::string dir) { settings_.screenshotDir = std::move(dir); }
    // F12's last picture, empty before the first.
    const std::string& lastScreenshot() const { return lastScreenshot_; }

    // Reads the window's events: input goes to `input`, keys to the hooks below, the close button to
    // quitRequested().
    void pollEvents(InputState& input);
    bool quitRequested() const { return quitRequested_; }
    std::function<void()> onMenuKey;      // Esc
    std::function<void()> onUndoKey;      // Ctrl+Z (the spline editor)
    std::function<void()> onQuitRequest;  // the window's close button (before quitRequested turns true)

    // Draws the scene and the UI into the back buffer and syncs the sound; call from the engine's render phase.
    void render();
    // What render() drew (the letterboxed picture), before present().
    Screenshot capture() const;
    // Writes what render() drew, before present(). False with a reason.
    bool saveScreenshot(const std::string& path, std::string& error);
    void present();

    const FrameStats& stats() const { return stats_; }
    const Letterbox& letterbox() const { return letterbox_; }
    GameWindow& window() { return *window_; }
    AudioMixer& mixer() { return *mixer_; }
    bool audioOpen() const;
    bool vsyncActive() const;

private:
    void updateLetterbox();
    void refreshOverlays();
    void screenshotToDataDir();

    Settings settings_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<AtlasTexture> textures_;
    std::unique_ptr<WorldRenderer> world_;
    ShadowGovernor shadowGovernor_;
    std::chrono::steady_clock::time_point lastRender_;
    bool renderedBefore_ = false;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<SceneAudio> sceneAudio_;
    std::unique_ptr<SdlInputBridge> bridge_;
    std::unique_ptr<ServiceOverlayView> overlays_;
    std::unique_ptr<GamepadRumble> rumble_;
    const void* overlayHub_ = nullptr;  // the services the overlays were made for
    InputState* bridgedInput_ = nullptr;
    Letterbox letterbox_;       // drawable pixels, for drawing
    Letterbox pointLetterbox_;  // window points, for input
    FrameStats stats_;
    std::string lastScreenshot_;
    bool quitRequested_ = false;
    bool screenshotWanted_ = false;
    bool rendered_ = false;  // the back buffer holds a frame not yet presented
};

}  // namespace rl
