#pragma once
#include <string>

struct SDL_Window;

namespace rl {

// The desktop window with its OpenGL 3.3 core context. One per process; SDL's video part lives as long as it.
class GameWindow {
public:
    struct Settings {
        std::string title = "Rotorline";
        int width = 540, height = 960;
        bool resizable = true;
        bool vsync = true;
        bool hidden = false;  // tests and off-screen probes
    };

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with a one-line reason when there is no display or no GL 3.3 core context.
    bool open(const Settings& settings, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    void swap();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void setSize(int width, int height);

    // Window size in SDL's points (what mouse events use) and the GL drawable size in pixels.
    void size(int& width, int& height) const;
    void drawableSize(int& width, int& height) const;
    bool vsyncActive() const { return vsyncActive_; }
    unsigned int windowId() const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsyncActive_ = false;
    bool ownsVideo_ = false;
};

}  // namespace rl
