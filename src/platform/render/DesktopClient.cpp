#include "platform/render/DesktopClient.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/render/AtlasTexture.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/AudioMixer.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GamepadRumble.h"
#include "platform/render/SceneAudio.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlInputBridge.h"
#include "platform/render/SdlLog.h"
#include "platform/render/ServiceOverlayView.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace rl {

DesktopClient::DesktopClient() = default;

DesktopClient::~DesktopClient() {
    close();
}

bool DesktopClient::open(const Settings& settings, std::string& error) {
    settings_ = settings;
    SdlLog::routeToGameLog();
    window_ = std::make_unique<GameWindow>();
    GameWindow::Settings ws;
    ws.width = settings.windowWidth;
    ws.height = settings.windowHeight;
    ws.vsync = settings.vsync;
    ws.hidden = settings.hidden;
    if (!window_->open(ws, error)) return false;

    textures_ = std::make_unique<AtlasTexture>();
    if (!textures_->init(settings.contentDir, error, settings.cacheDir)) return false;
    world_ = std::make_unique<WorldRenderer>();
    if (!world_->init(*textures_, error)) return false;
    std::string shadowProblem;
    shadowGovernor_ = ShadowGovernor(ShadowGovernor::parse(std::getenv("ROTORLINE_SHADOWS"), shadowProblem));
    if (!shadowProblem.empty()) Log::warning(shadowProblem);
    world_->setShadows(shadowGovernor_.shadows());
    world_->setShadowHalfRate(shadowGovernor_.halfRate());
    renderedBefore_ = false;
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->init(*textures_, error)) return false;

    mixer_ = std::make_unique<AudioMixer>(48000);
    sceneAudio_ = std::make_unique<SceneAudio>(*mixer_);
    sceneAudio_->loadSounds();
    Button::setClickListener([this] {
        if (sceneAudio_) sceneAudio_->playUi("ui_click");
    });
    audio_ = std::make_unique<AudioDevice>();
    if (settings.audio) {
        std::string audioError;
        if (!audio_->open(*mixer_, audioError))
            Log::info("audio: " + audioError + "; playing without sound");
        else
            Log::debug("audio: " + audio_->driverName() + " at " + std::to_string(audio_->sampleRate()) + " Hz");
    }
    rumble_ = std::make_unique<GamepadRumble>();
    rumble_->open();
    updateLetterbox();
    quitRequested_ = false;
    return true;
}

void DesktopClient::close() {
    // The input state may be gone already (its owner ends first); nothing is sent to it now.
    bridge_.reset();
    bridgedInput_ = nullptr;
    // The services outlive the client: take our rumble back from them.
    if (overlayHub_ && overlayHub_ == ServiceHub::current()) ServiceHub::current()->loggingHaptics().setRumble({});
    overlayHub_ = nullptr;
    rumble_.reset();
    if (audio_) audio_->close();
    audio_.reset();
    Button::setClickListener(nullptr);
    sceneAudio_.reset();
    mixer_.reset();
    overlays_.reset();
    ui_.reset();
    world_.reset();
    textures_.reset();
    if (window_) window_->close();
    window_.reset();
}

bool DesktopClient::displayAvailable() {
    // With no display server named and no driver asked for there is nothing to open a window on; asking SDL would
    // only have its Wayland probe complain on standard error.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    SdlLog::routeToGameLog();
    const bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL falls back to drivers that show nothing (offscreen, dummy) when there is no display: those do not count.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                      std::strcmp(driver, "evdev") != 0;
    if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

bool DesktopClient::audioOpen() const {
    return audio_ && audio_->isOpen();
}

bool DesktopClient::vsyncActive() const {
    return window_ && window_->vsyncActive();
}

void DesktopClient::updateLetterbox() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_->drawableSize(dw, dh);
    window_->size(ww, wh);
    letterbox_ = Letterbox(Screen::width(), Screen::height(), dw, dh);
    pointLetterbox_ = Letterbox(Screen::width(), Screen::height(), ww, wh);
    if (bridge_) bridge_->setLetterbox(pointLetterbox_);
}

void DesktopClient::pollEvents(InputState& input) {
    if (!window_ || !window_->isOpen()) return;
    if (bridgedInput_ != &input) {
        // Another input state from now on; the old one belongs to someone else and may be gone.
        bridge_ = std::make_unique<SdlInputBridge>(input);
        bridgedInput_ = &input;
        bridge_->setModal([this] { return overlays_ && overlays_->active(); },
                          [this](Vector2 p) {
                              if (overlays_) overlays_->press(p, Canvas::screenSize());
                          });
    }
    // The logical screen may have been resized by the game since the last frame.
    if (letterbox_.logicalWidth() != Screen::width() || letterbox_.logicalHeight() != Screen::height())
        updateLetterbox();
    bridge_->setLetterbox(pointLetterbox_);
    refreshOverlays();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            if (!quitRequested_ && onQuitRequest) onQuitRequest();
            quitRequested_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                updateLetterbox();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A finger or button held while the window loses focus would never see its release.
                bridge_->releaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (!quitRequested_ && onQuitRequest) onQuitRequest();
                quitRequested_ = true;
            }
            continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:  // a touch device's back key
                    if (onMenuKey) onMenuKey();
                    break;
                case SDLK_F11:
                    window_->toggleFullscreen();
                    updateLetterbox();
                    break;
                case SDLK_F12:
                    screenshotWanted_ = true;
                    break;
                case SDLK_z:
                    if ((e.key.keysym.mod & KMOD_CTRL) != 0) {
                        if (onUndoKey) onUndoKey();
                        break;
                    }
                    bridge_->handle(e);
                    break;
                default:
                    bridge_->handle(e);
                    break;
            }
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) bridge_->padRemoved();
        if (rumble_ && rumble_->handle(e)) continue;
        bridge_->handle(e);
    }
}

void DesktopClient::refreshOverlays() {
    // The session may replace its services (or end them); never keep pointers into a gone hub.
    ServiceHub* hub = ServiceHub::current();
    if (!overlays_ || hub != overlayHub_) {
        overlays_ = std::make_unique<ServiceOverlayView>(hub ? &hub->adOverlay() : nullptr,
                                                         hub ? &hub->reviewDialog() : nullptr);
        overlayHub_ = hub;
        if (hub && rumble_)
            hub->loggingHaptics().setRumble([this](float strength, int ms) { rumble_->rumble(strength, ms); });
    }
}

void DesktopClient::render() {
    if (!window_ || !window_->isOpen()) return;
    refreshOverlays();
    const auto now = std::chrono::steady_clock::now();
    if (renderedBefore_ && shadowGovernor_.frame(std::chrono::duration<double>(now - lastRender_).count())) {
        Log::info(std::string("render quality: ") +
                  (shadowGovernor_.shadows() ? "shadow map every other frame" : "shadows off") + " (" +
                  shadowGovernor_.reason() + ")");
        world_->setShadows(shadowGovernor_.shadows());
        world_->setShadowHalfRate(shadowGovernor_.halfRate());
    }
    lastRender_ = now;
    renderedBefore_ = true;
    world_->resetStats();
    ui_->resetStats();
    // Bars around the picture are black; each camera clears its own part as it asks.
    glViewport(0, 0, letterbox_.windowWidth(), letterbox_.windowHeight());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world_->draw(letterbox_);
    ui_->draw(letterbox_, overlays_.get(), Time::unscaledTimeAsDouble());
    stats_.drawCalls = world_->drawCalls() + ui_->drawCalls();
    stats_.instances = world_->instancesDrawn();
    if (sceneAudio_) sceneAudio_->sync();
    rendered_ = true;
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        screenshotToDataDir();
    }
}

bool DesktopClient::saveScreenshot(const std::string& path, std::string& error) {
    if (!rendered_) {
        error = "no frame has been drawn";
        return false;
    }
    return capture().writePng(path, error);
}

Screenshot DesktopClient::capture() const {
    const Letterbox::Rect& vp = letterbox_.viewport();
    return Screenshot::capture(vp.x, vp.y, vp.width, vp.height);
}

void DesktopClient::screenshotToDataDir() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path dir = settings_.screenshotDir.empty() ? "." : settings_.screenshotDir;
    std::filesystem::path file = dir / ("screenshot-" + std::string(stamp) + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    std::string error;
    if (saveScreenshot(file.string(), error)) {
        lastScreenshot_ = file.string();
        Log::info("screenshot: " + file.string());
    } else {
        Log::warning("screenshot: " + error);
    }
}

void DesktopClient::present() {
    if (!window_) return;
    window_->swap();
    rendered_ = false;
}

}  // namespace rl
