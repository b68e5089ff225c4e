#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/input/InputState.h"
#include "platform/render/ServiceOverlayView.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/InGameReviewDialog.h"
#include "platform/services/ServiceHub.h"
#include "render/RenderScenes.h"
#include "render/RenderTestClient.h"

namespace rl {
namespace {

const Vector2 kScreen{1080, 1920};

void openDialog(InGameReviewDialog& dialog) {
    std::optional<ReviewInfo> info;
    dialog.requestReviewFlow([&](ReviewErrorCode, std::optional<ReviewInfo> i) { info = i; });
    dialog.update(0.1);
    ASSERT_TRUE(info.has_value());
    dialog.launchReviewFlow(*info, [](ReviewErrorCode) {});
    ASSERT_TRUE(dialog.visible());
}

TEST(ServiceOverlayPresses, TheAdsCloseButtonEndsItEarlyAndTheVideoTakesTaps) {
    AdOverlay ad;
    int taps = 0;
    std::optional<AdOverlay::Ending> ending;
    ad.setHandlers([&] { ++taps; }, [&](AdOverlay::Ending e) { ending = e; });
    ad.open("test", 3);
    ServiceOverlayView view(&ad, nullptr);
    const auto layout = ServiceOverlayView::adLayout(kScreen);
    ASSERT_TRUE(view.active());

    EXPECT_TRUE(view.press(layout.video.center(), kScreen));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(ad.visible());
    // A press beside the video is used up and does nothing.
    EXPECT_TRUE(view.press({5, 5}, kScreen));
    EXPECT_EQ(taps, 1);

    EXPECT_TRUE(view.press(layout.closeButton.center(), kScreen));
    EXPECT_FALSE(ad.visible());
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(*ending, AdOverlay::Ending::ClosedEarly);
    EXPECT_FALSE(view.active());
    EXPECT_FALSE(view.press(layout.closeButton.center(), kScreen));
}

TEST(ServiceOverlayPresses, TheReviewDialogTakesStarsAndSubmitsOnlyWithOne) {
    InGameReviewDialog dialog;
    openDialog(dialog);
    ServiceOverlayView view(nullptr, &dialog);
    const auto layout = ServiceOverlayView::reviewLayout(kScreen);

    view.press(layout.submitButton.center(), kScreen);
    EXPECT_TRUE(dialog.visible()) << "submitted without a star";
    view.press(layout.stars[3].center(), kScreen);
    EXPECT_EQ(dialog.stars(), 4);
    view.press(layout.submitButton.center(), kScreen);
    EXPECT_FALSE(dialog.visible());
}

TEST(ServiceOverlayPresses, NotNowDismissesTheDialog) {
    InGameReviewDialog dialog;
    openDialog(dialog);
    ServiceOverlayView view(nullptr, &dialog);
    view.press(ServiceOverlayView::reviewLayout(kScreen).dismissButton.center(), kScreen);
    EXPECT_FALSE(dialog.visible());
}

TEST(ServiceOverlayLayout, ButtonsLieOnTheScreenAndDoNotOverlap) {
    for (Vector2 screen : {Vector2{1080, 1920}, Vector2{720, 1280}}) {
        const auto ad = ServiceOverlayView::adLayout(screen);
        const Rect whole{0, 0, screen.x, screen.y};
        for (const Rect& r : {ad.video, ad.closeButton, ad.progressBar}) {
            EXPECT_TRUE(whole.contains(r.min()));
            EXPECT_LE(r.xMax(), screen.x);
            EXPECT_LE(r.yMax(), screen.y);
        }
        EXPECT_FALSE(ad.video.contains(ad.closeButton.center()));
        const auto review = ServiceOverlayView::reviewLayout(screen);
        for (int i = 0; i < 4; ++i)
            EXPECT_LE(review.stars[i].xMax(), review.stars[i + 1].xMin());
        EXPECT_LE(review.dismissButton.xMax(), review.submitButton.xMin());
        EXPECT_LE(review.submitButton.yMax(), review.stars[0].yMin());
    }
}

// Through the window: the ad is drawn over the game and a click on its close button never reaches the game.
TEST(ServiceOverlayWindow, TheAdCoversTheGameAndAClickOnCloseIsNotAGamePress) {
    DesktopClient* client = testclient::shared();
    ASSERT_NE(client, nullptr);
    RenderSettings::reset();
    Engine engine;
    testscenes::addCamera(engine.scene(), {0, 0, 0}, {0, 0, 0});
    ServiceHub::Setup setup;
    setup.dataDir = std::filesystem::temp_directory_path() / ("rotorline-overlay-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(setup.dataDir);
    auto hub = std::make_unique<ServiceHub>(setup);
    hub->adOverlay().open("test", 3);

    Screenshot shot = testclient::renderFrame(engine);
    const auto layout = ServiceOverlayView::adLayout(kScreen);
    // The video's sky, not the scene's.
    const Vector2 inVideo{layout.video.center().x, layout.video.yMax() - 200};
    EXPECT_TRUE(
        testclient::near(testclient::logicalPixel(shot, inVideo.x, inVideo.y), testclient::bytes(0.3f, 0.55f, 0.85f)));

    InputState input;
    const Vector2 close = client->letterbox().logicalToWindow(layout.closeButton.center());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(close.x);
        e.button.y = static_cast<int>(close.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    client->pollEvents(input);
    input.beginFrame();
    EXPECT_FALSE(hub->adOverlay().visible());
    EXPECT_FALSE(input.getMouseButtonDown(0));
    EXPECT_FALSE(input.getMouseButtonUp(0));
    hub.reset();
    // With the services gone the client must not touch them.
    testclient::renderFrame(engine);
    std::filesystem::remove_all(setup.dataDir);
}

}  // namespace
}  // namespace rl
