#include <gtest/gtest.h>

#include "platform/render/Letterbox.h"

namespace rl {
namespace {

struct MappingCase {
    const char* name;
    int windowWidth, windowHeight;
    Vector2 window;   // SDL coordinates: top-left origin, y down
    Vector2 logical;  // game coordinates: bottom-left origin, y up
};

TEST(LetterboxMapping, WindowPointsLandOnTheRightLogicalPixels) {
    const MappingCase cases[] = {
        {"half size, centre", 540, 960, {270, 480}, {540, 960}},
        {"half size, top-left corner", 540, 960, {0, 0}, {0, 1920}},
        {"half size, bottom-right corner", 540, 960, {540, 960}, {1080, 0}},
        {"wide window, bars left and right", 1000, 960, {230, 960}, {0, 0}},
        {"wide window, right edge of the picture", 1000, 960, {770, 0}, {1080, 1920}},
        {"tall window, bars above and below", 540, 1200, {0, 120}, {0, 1920}},
        {"tall window, a point three quarters down", 540, 1200, {135, 840}, {270, 480}},
        {"full size", 1080, 1920, {100, 1820}, {100, 100}},
    };
    for (const MappingCase& c : cases) {
        Letterbox box(1080, 1920, c.windowWidth, c.windowHeight);
        Vector2 got = box.windowToLogical(c.window.x, c.window.y);
        EXPECT_NEAR(got.x, c.logical.x, 0.01f) << c.name;
        EXPECT_NEAR(got.y, c.logical.y, 0.01f) << c.name;
        Vector2 back = box.logicalToWindow(c.logical);
        EXPECT_NEAR(back.x, c.window.x, 0.01f) << c.name;
        EXPECT_NEAR(back.y, c.window.y, 0.01f) << c.name;
    }
}

TEST(LetterboxMapping, ThePictureKeepsItsAspectAndSitsCentred) {
    Letterbox wide(1080, 1920, 1000, 960);
    EXPECT_EQ(wide.viewport().width, 540);
    EXPECT_EQ(wide.viewport().height, 960);
    EXPECT_EQ(wide.viewport().x, 230);
    EXPECT_EQ(wide.viewport().y, 0);

    Letterbox tall(1080, 1920, 540, 1200);
    EXPECT_EQ(tall.viewport().width, 540);
    EXPECT_EQ(tall.viewport().height, 960);
    EXPECT_EQ(tall.viewport().x, 0);
    EXPECT_EQ(tall.viewport().y, 120);
}

TEST(LetterboxMapping, ClicksOnTheBarsFallOutsideTheLogicalScreen) {
    Letterbox wide(1080, 1920, 1000, 960);
    EXPECT_FALSE(wide.containsLogical(wide.windowToLogical(100, 480)));
    EXPECT_FALSE(wide.containsLogical(wide.windowToLogical(900, 480)));
    EXPECT_TRUE(wide.containsLogical(wide.windowToLogical(500, 480)));
}

TEST(LetterboxMapping, ADegenerateWindowDoesNotDivideByZero) {
    Letterbox box(1080, 1920, 0, 0);
    Vector2 p = box.windowToLogical(0, 0);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

}  // namespace
}  // namespace rl
