#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/render/DesktopClient.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"

namespace rl {
namespace {

void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(WindowKeys, EscapeCallsTheMenuHook) {
    DesktopClient* client = testclient::shared();
    ASSERT_NE(client, nullptr);
    InputState input;
    int menus = 0;
    client->onMenuKey = [&] { ++menus; };
    pushKey(SDLK_ESCAPE);
    client->pollEvents(input);
    client->onMenuKey = nullptr;
    EXPECT_EQ(menus, 1);
}

TEST(WindowKeys, F12WritesAScreenshotOfTheNextFrameIntoTheGivenFolder) {
    DesktopClient* client = testclient::shared();
    ASSERT_NE(client, nullptr);
    const auto dir = std::filesystem::temp_directory_path() / ("rotorline-shots-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    client->setScreenshotDir(dir.string());
    Engine engine;
    testscenes::addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    pushKey(SDLK_F12);
    testclient::renderFrame(engine);
    const std::filesystem::path shot = client->lastScreenshot();
    EXPECT_EQ(shot.parent_path(), dir);
    ASSERT_TRUE(std::filesystem::exists(shot));
    // A PNG of the 540 × 960 picture, not an empty file.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    client->setScreenshotDir("");
    std::filesystem::remove_all(dir);
}

TEST(WindowKeys, TheWindowsCloseButtonAsksToQuitOnce) {
    DesktopClient* client = testclient::shared();
    ASSERT_NE(client, nullptr);
    InputState input;
    int asked = 0;
    client->onQuitRequest = [&] { ++asked; };
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    client->pollEvents(input);
    client->onQuitRequest = nullptr;
    EXPECT_TRUE(client->quitRequested());
    EXPECT_EQ(asked, 1);
}

TEST(WindowScreenshots, SavingBeforeAnyFrameIsAReportedError) {
    DesktopClient client;
    std::string error;
    EXPECT_FALSE(client.saveScreenshot("/tmp/never.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rl
