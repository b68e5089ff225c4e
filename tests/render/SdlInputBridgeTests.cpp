#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputState.h"
#include "platform/render/DesktopClient.h"
#include "platform/render/SdlInputBridge.h"
#include "render/RenderTestClient.h"

namespace rl {
namespace {

// Finger events as a touch screen driver sends them: positions are fractions of the window.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class InjectedInput : public ::testing::Test {
protected:
    void SetUp() override {
        client = testclient::shared();
        ASSERT_NE(client, nullptr);
        // Whatever the display did meanwhile is not part of the test.
        client->pollEvents(input);
        input.reset();
    }
    // The window pump, then the engine's frame start.
    void frame() {
        client->pollEvents(input);
        input.beginFrame();
    }
    const Touch* touchWithId(int id) {
        for (int i = 0; i < input.touchCount(); ++i)
            if (input.getTouch(i).fingerId == id) {
                static Touch t;
                t = input.getTouch(i);
                return &t;
            }
        return nullptr;
    }

    DesktopClient* client = nullptr;
    InputState input;
};

TEST_F(InjectedInput, AFingerGoesThroughBeganMovedStationaryAndEndedInLogicalPixels) {
    pushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    Touch t = input.getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    // A quarter across and three quarters down the window: (270, 480) on the 1080 × 1920 screen, y up.
    EXPECT_NEAR(t.position.x, 270, 1);
    EXPECT_NEAR(t.position.y, 480, 1);

    pushFinger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    frame();
    t = input.getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_NEAR(t.position.x, 540, 1);
    EXPECT_NEAR(t.position.y, 960, 1);
    EXPECT_NEAR(t.deltaPosition.x, 270, 1);
    EXPECT_NEAR(t.deltaPosition.y, 480, 1);

    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);

    pushFinger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InjectedInput, TwoFingersAreTwoTouchesWithTheirOwnIdsAndPhases) {
    pushFinger(SDL_FINGERDOWN, 1001, 0.2f, 0.2f);
    pushFinger(SDL_FINGERDOWN, 2002, 0.8f, 0.8f);
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    ASSERT_NE(touchWithId(0), nullptr);
    ASSERT_NE(touchWithId(1), nullptr);
    EXPECT_EQ(touchWithId(0)->phase, TouchPhase::Began);
    EXPECT_EQ(touchWithId(1)->phase, TouchPhase::Began);
    EXPECT_NEAR(touchWithId(1)->position.x, 864, 1);
    EXPECT_NEAR(touchWithId(1)->position.y, 384, 1);

    // The first finger lifts while the second moves.
    pushFinger(SDL_FINGERUP, 1001, 0.2f, 0.2f);
    pushFinger(SDL_FINGERMOTION, 2002, 0.7f, 0.8f);
    frame();
    EXPECT_EQ(touchWithId(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touchWithId(1)->phase, TouchPhase::Moved);

    // A new finger takes the lowest free id again.
    pushFinger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(touchWithId(0)->phase, TouchPhase::Began);
    EXPECT_NEAR(touchWithId(0)->position.x, 540, 1);
    EXPECT_EQ(touchWithId(1)->phase, TouchPhase::Stationary);
}

TEST_F(InjectedInput, TheMouseIsTheEnginesMouseNotATouch) {
    // Window pixel (270, 240) of the 540 × 960 window, taken at the pixel's centre.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 270, 240);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_NEAR(input.mousePosition().x, 541, 0.01);
    EXPECT_NEAR(input.mousePosition().y, 1439, 0.01);
    pushMouseButton(SDL_MOUSEBUTTONUP, 270, 240);
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(InjectedInput, MouseEventsEmulatedFromATouchAreDropped) {
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_FALSE(input.getMouseButtonDown(0));
}

TEST(SdlInputBridgeModal, WhileAnOverlayIsUpPressesGoToItAndNotToTheGame) {
    InputState input;
    SdlInputBridge bridge(input);
    bridge.setLetterbox(Letterbox(1080, 1920, 540, 960));
    bool overlayUp = true;
    std::vector<Vector2> presses;
    bridge.setModal([&] { return overlayUp; }, [&](Vector2 p) { presses.push_back(p); });

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    bridge.handle(e);
    e.type = SDL_FINGERUP;
    bridge.handle(e);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_NEAR(presses[0].x, 540, 1);

    // A finger already down when the overlay went away still ends in the game, and new ones reach it again.
    overlayUp = false;
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 6;
    bridge.handle(e);
    overlayUp = true;
    e.type = SDL_FINGERUP;
    bridge.handle(e);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    input.beginFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(presses.size(), 1u);
}

TEST(SdlInputBridgeFocus, LosingFocusCancelsFingersAndReleasesButtons) {
    InputState input;
    SdlInputBridge bridge(input);
    bridge.setLetterbox(Letterbox(1080, 1920, 540, 960));
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 9;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    bridge.handle(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    bridge.handle(m);
    input.beginFrame();
    bridge.releaseAll();
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(bridge.activeFingers(), 0);
}

}  // namespace
}  // namespace rl

namespace rl {
namespace {

TEST(SdlInputBridgeDevice, TheInputKnowsWhetherTheKeyboardOrTheControllerFedThePadLast) {
    InputState input;
    SdlInputBridge bridge(input);
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        bridge.handle(e);
        input.beginFrame();
    };
    auto button = [&](Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        bridge.handle(e);
        input.beginFrame();
    };
    auto axis = [&](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        bridge.handle(e);
        input.beginFrame();
    };
    key(SDLK_RETURN, true);
    EXPECT_TRUE(input.padFromKeyboard());
    key(SDLK_RETURN, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(input.padFromKeyboard());
    button(SDL_CONTROLLER_BUTTON_A, false);
    key(SDLK_LEFT, true);  // an aiming key
    EXPECT_TRUE(input.padFromKeyboard());
    key(SDLK_LEFT, false);
    axis(1500);  // a resting stick's jitter
    EXPECT_TRUE(input.padFromKeyboard());
    axis(30000);
    EXPECT_FALSE(input.padFromKeyboard());
    EXPECT_TRUE(input.padInUse());
}

}  // namespace
}  // namespace rl
