#include <gtest/gtest.h>

#include <string>

#include "actors/ActorTestScene.h"
#include "actors/SideMarker.h"
#include "platform/ui/Image.h"
#include "support/ScopedAccessibility.h"

namespace rl::test::actors {

namespace {

std::string twoSidesLevel() {
    return levelJson(
        "Common", {levels::StageLayout{}}, "", "",
        soldierJson("Red", {10, 0, 30}) + "," + soldierJson("Blue", {-10, 0, 30}, R"(, "isAlly": true)", true));
}

GameObject* markerOf(LevelScene& s, const std::string& soldierName) {
    Transform* t = s.find(soldierName + "/Base")->transform().find("SideMarker");
    return t ? t->gameObject() : nullptr;
}

}  // namespace

TEST(SideMarkers, EachSideWearsItsOwnShapeOnADarkOutlineWhileTheOptionIsOn) {
    LevelScene s;
    ASSERT_TRUE(s.load(twoSidesLevel())) << s.problems;
    ScopedAccessibility on(withColorBlindSides());
    s.frame();
    s.frame();
    struct Case {
        const char* soldier;
        const char* sprite;
        Color color;
    };
    for (const Case& c : {Case{"Red", SideMarker::enemySprite, SideMarker::enemyColor},
                          Case{"Blue", SideMarker::allySprite, SideMarker::allyColor}}) {
        SCOPED_TRACE(c.soldier);
        GameObject* marker = markerOf(s, c.soldier);
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->activeInHierarchy());
        const Image* outline = marker->getComponent<Image>();
        const Transform* shapeAt = marker->transform().find("Shape");
        ASSERT_TRUE(outline && shapeAt);
        const Image* shape = shapeAt->gameObject()->getComponent<Image>();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(outline->sprite, c.sprite);
        EXPECT_EQ(shape->sprite, c.sprite);
        EXPECT_EQ(shape->color, c.color);
        EXPECT_LT(outline->color.r + outline->color.g + outline->color.b, 0.3f);
        EXPECT_FALSE(shape->raycastTarget);  // never in the way of a tap
    }
    EXPECT_NE(std::string(SideMarker::enemySprite), SideMarker::allySprite);
}

TEST(SideMarkers, AMarkerGoesWithItsSoldiersDeathAndWithTheOption) {
    LevelScene s;
    ASSERT_TRUE(s.load(twoSidesLevel())) << s.problems;
    ScopedAccessibility on(withColorBlindSides());
    s.frame();
    s.frame();
    GameObject* red = markerOf(s, "Red");
    GameObject* blue = markerOf(s, "Blue");
    ASSERT_TRUE(red && blue);

    on.options().colorBlindSides = 0;
    s.frame();
    EXPECT_FALSE(red->activeSelf());
    EXPECT_FALSE(blue->activeSelf());
    on.options().colorBlindSides = 1;
    s.frame();
    EXPECT_TRUE(red->activeSelf());

    soldier(s, "Red")->takeDamage(Vector3{10, 1, 30}, 1e6f);
    s.frame();
    EXPECT_FALSE(red->activeInHierarchy());
    EXPECT_TRUE(blue->activeInHierarchy());
}

TEST(SideMarkers, WithTheDefaultsNoSoldierGetsAMarker) {
    LevelScene s;
    ASSERT_TRUE(s.load(twoSidesLevel())) << s.problems;
    for (int i = 0; i < 5; ++i)
        s.frame();
    EXPECT_EQ(markerOf(s, "Red"), nullptr);
    EXPECT_EQ(markerOf(s, "Blue"), nullptr);
}

}  // namespace rl::test::actors
