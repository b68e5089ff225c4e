#pragma once
// One desktop client per test process (opening a window and baking the atlas each time would be slow), with a
// helper that renders the current scene once and returns the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/graphics/RenderModel.h"
#include "platform/input/Input.h"
#include "platform/render/DesktopClient.h"
#include "platform/render/Screenshot.h"

namespace rl::testclient {

inline DesktopClient* shared() {
    static std::unique_ptr<DesktopClient> client;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Sound goes to SDL's dummy driver: no device is needed and the tests stay quiet.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Pictures must not depend on how fast the machine drew the tests before them.
        setenv("ROTORLINE_SHADOWS", "on", 0);
        auto c = std::make_unique<DesktopClient>();
        DesktopClient::Settings s;
        s.vsync = false;
        std::string error;
        if (c->open(s, error))
            client = std::move(c);
        else
            ADD_FAILURE() << "no window for the render tests: " << error
                          << " (run under xvfb-run -s '-screen 0 1080x1920x24')";
    }
    return client.get();
}

// Runs one engine frame (so starts and ticks happen), renders and captures the letterboxed picture.
inline Screenshot renderFrame(Engine& engine) {
    DesktopClient* client = shared();
    if (!client) return {};
    client->pollEvents(Input::state());
    engine.frame(1.0 / 60);
    client->render();
    Screenshot shot = client->capture();
    client->present();
    return shot;
}

struct Rgb {
    int r, g, b;
};

inline Rgb pixelAt(const Screenshot& shot, int x, int yFromBottom) {
    uint8_t p[3];
    shot.pixel(x, yFromBottom, p);
    return {p[0], p[1], p[2]};
}

// The picture is the 1080 × 1920 logical screen at the window's 540 × 960: logical pixels map by half.
inline Rgb logicalPixel(const Screenshot& shot, float x, float y) {
    const float sx = static_cast<float>(shot.width) / 1080.0f, sy = static_cast<float>(shot.height) / 1920.0f;
    return pixelAt(shot, static_cast<int>(x * sx), static_cast<int>(y * sy));
}

inline Rgb bytes(float r, float g, float b) {
    return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f), static_cast<int>(b * 255 + 0.5f)};
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

}  // namespace rl::testclient
