#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"

using namespace rl;

namespace {
// One frame's touches as "id:Phase@x,y" entries, in listed order.
std::vector<std::string> frameOf(InputState& in) {
    in.beginFrame();
    std::vector<std::string> out;
    for (int i = 0; i < in.touchCount(); ++i) {
        Touch t = in.getTouch(i);
        out.push_back(std::to_string(t.fingerId) + ":" + enumName(t.phase) + "@" +
                      std::to_string(static_cast<int>(t.position.x)) + "," +
                      std::to_string(static_cast<int>(t.position.y)));
    }
    return out;
}
using Frame = std::vector<std::string>;
}  // namespace

TEST(InputTouches, ADragGoesThroughBeganMovedStationaryEndedAndThenDisappears) {
    InputState in;
    in.touchDown(3, {100, 200});
    EXPECT_EQ(frameOf(in), Frame{"3:Began@100,200"});
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(0, 0));

    in.touchMove(3, {110, 205});
    in.touchMove(3, {130, 230});  // moves between two frames merge
    EXPECT_EQ(frameOf(in), Frame{"3:Moved@130,230"});
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(30, 30));

    EXPECT_EQ(frameOf(in), Frame{"3:Stationary@130,230"});
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(0, 0));

    in.touchMove(3, {140, 230});
    in.touchMove(3, {130, 230});  // back where the frame started: no move
    EXPECT_EQ(frameOf(in), Frame{"3:Stationary@130,230"});

    in.touchUp(3, {130, 230});
    EXPECT_EQ(frameOf(in), Frame{"3:Ended@130,230"});
    EXPECT_EQ(frameOf(in), Frame{});
}

TEST(InputTouches, EventsBetweenTwoFramesAreSpreadOverFramesAndNeverLost) {
    struct Case {
        const char* name;
        void (*feed)(InputState&);
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"tap inside one frame",
         [](InputState& in) {
             in.touchDown(1, {10, 10});
             in.touchUp(1, {10, 10});
         },
         {{"1:Began@10,10"}, {"1:Ended@10,10"}, {}}},
        {"down, move and up inside one frame",
         [](InputState& in) {
             in.touchDown(1, {10, 10});
             in.touchMove(1, {20, 10});
             in.touchUp(1, {25, 10});
         },
         {{"1:Began@10,10"}, {"1:Moved@20,10"}, {"1:Ended@25,10"}, {}}},
        {"two taps of the same finger",
         [](InputState& in) {
             in.touchDown(1, {10, 10});
             in.touchUp(1, {10, 10});
             in.touchDown(1, {50, 50});
             in.touchUp(1, {50, 50});
         },
         {{"1:Began@10,10"}, {"1:Ended@10,10"}, {"1:Began@50,50"}, {"1:Ended@50,50"}, {}}},
        {"cancel right after down",
         [](InputState& in) {
             in.touchDown(4, {1, 2});
             in.touchCancel(4);
         },
         {{"4:Began@1,2"}, {"4:Canceled@1,2"}, {}}},
        {"a second down without an up ends the first touch",
         [](InputState& in) {
             in.touchDown(2, {5, 5});
             in.beginFrame();
             in.touchDown(2, {9, 9});
         },
         {{"2:Canceled@5,5"}, {"2:Began@9,9"}}},
        {"moves and ups of unknown fingers are ignored",
         [](InputState& in) {
             in.touchMove(8, {1, 1});
             in.touchUp(8, {1, 1});
             in.touchCancel(8);
         },
         {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState in;
        c.feed(in);
        for (size_t f = 0; f < c.frames.size(); ++f)
            EXPECT_EQ(frameOf(in), c.frames[f]) << "frame " << f;
        EXPECT_EQ(in.pendingEventCount(), 0u);
    }
}

TEST(InputTouches, TwoFingersKeepTheOrderTheyWentDownInWhateverTheirIds) {
    InputState in;
    in.touchDown(7, {1, 1});
    in.touchDown(2, {2, 2});
    EXPECT_EQ(frameOf(in), (Frame{"7:Began@1,1", "2:Began@2,2"}));

    in.touchMove(2, {3, 3});
    in.touchMove(7, {4, 4});
    EXPECT_EQ(frameOf(in), (Frame{"7:Moved@4,4", "2:Moved@3,3"}));

    in.touchUp(7, {4, 4});
    in.touchDown(5, {6, 6});
    EXPECT_EQ(frameOf(in), (Frame{"7:Ended@4,4", "2:Stationary@3,3", "5:Began@6,6"}));
    EXPECT_EQ(frameOf(in), (Frame{"2:Stationary@3,3", "5:Stationary@6,6"}));
}

TEST(InputMouse, PressHoldAndReleaseEachShowInTheirOwnFrame) {
    InputState in;
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    auto frame = [&] {
        in.beginFrame();
        return Seen{in.getMouseButtonDown(0), in.getMouseButton(0), in.getMouseButtonUp(0)};
    };
    in.mouseMove({300, 400});
    in.mouseButton(true);
    EXPECT_EQ(frame(), (Seen{true, true, false}));
    EXPECT_EQ(in.mousePosition(), Vector2(300, 400));
    in.mouseMove({310, 420});
    EXPECT_EQ(frame(), (Seen{false, true, false}));
    EXPECT_EQ(in.mousePosition(), Vector2(310, 420));
    in.mouseButton(false);
    EXPECT_EQ(frame(), (Seen{false, false, true}));
    EXPECT_EQ(frame(), (Seen{false, false, false}));

    // A click faster than a frame: pressed in one frame, released in the next, seen where it happened.
    in.mouseMove({50, 60});
    in.mouseButton(true);
    in.mouseButton(false);
    in.mouseMove({90, 90});
    EXPECT_EQ(frame(), (Seen{true, true, false}));
    EXPECT_EQ(in.mousePosition(), Vector2(50, 60));
    EXPECT_EQ(frame(), (Seen{false, false, true}));
    EXPECT_EQ(in.mousePosition(), Vector2(50, 60));
    EXPECT_EQ(frame(), (Seen{false, false, false}));
    EXPECT_EQ(in.mousePosition(), Vector2(90, 90));

    // Other buttons are their own; the mouse never shows up as a touch.
    in.mouseButton(true, 1);
    EXPECT_EQ(frame(), (Seen{false, false, false}));
    EXPECT_TRUE(in.getMouseButtonDown(1));
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.getMouseButton(7));
}

TEST(InputFacade, ReadsTheSharedStateAfterItsFrameStart) {
    InputState& shared = Input::state();
    shared.reset();
    shared.touchDown(1, {5, 6});
    shared.mouseButton(true);
    EXPECT_EQ(Input::touchCount(), 0);  // nothing until the frame starts
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    shared.reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getMouseButton(0));
}
