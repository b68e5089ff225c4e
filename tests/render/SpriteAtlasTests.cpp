#include <gtest/gtest.h>

#include <string>

#include "platform/render/AtlasTexture.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLayout.h"

namespace rl {
namespace {

// Texels of the sprite with any coverage at all, as a fraction of its area.
float coverage(const SpriteAtlas& atlas, const SpriteAtlas::Sprite& s) {
    int inked = 0;
    for (int y = 0; y < s.region.height; ++y)
        for (int x = 0; x < s.region.width; ++x)
            inked += atlas.pixel(s.region.x + x, s.region.y + y)[3] > 0 ? 1 : 0;
    return static_cast<float>(inked) / static_cast<float>(s.region.width * s.region.height);
}

TEST(SpriteLibraryArtwork, EveryNamedSpriteIsPaintedWithSomethingVisible) {
    static SpriteAtlas atlas;
    SpriteLibrary::paintAll(atlas);
    std::vector<std::string> names = {"rect",
                                      "rounded_rect",
                                      "circle",
                                      "ring",
                                      "star",
                                      "chevron",
                                      "arrow",
                                      "skull",
                                      "hand",
                                      "lock",
                                      "coin",
                                      "glow",
                                      "particle",
                                      "crosshair",
                                      "weapon_gatling",
                                      "weapon_cannon",
                                      "weapon_cannon22",
                                      "weapon_laser",
                                      "weapon_twin_gatling",
                                      "weapon_cannon4",
                                      "weapon_side_rockets",
                                      "copter_0",
                                      "copter_1"};
    for (int i = 0; i < SpriteLibrary::decalCount; ++i)
        names.push_back("decal_" + std::to_string(i));
    for (int i = 0; i < SpriteLibrary::helmetCount; ++i)
        names.push_back("helmet_" + std::to_string(i));
    for (const std::string& name : names) {
        const SpriteAtlas::Sprite* s = atlas.find(name);
        ASSERT_NE(s, nullptr) << name;
        const float c = coverage(atlas, *s);
        EXPECT_GT(c, 0.05f) << name;
        // Shapes leave some of their square empty; only plain rectangles and pictures fill it.
        if (name != "rect" && name.rfind("decal_", 0) != 0) {
            EXPECT_LT(c, 0.995f) << name;
        }
    }
}

TEST(SpriteAtlasPacking, RegionsNeverOverlapAndKeepTheirGap) {
    SpriteAtlas atlas(256);
    std::vector<SpriteAtlas::Region> regions;
    for (int i = 0; i < 40; ++i) {
        SpriteAtlas::Region r = atlas.allocate(10 + (i * 7) % 30, 10 + (i * 11) % 25);
        if (r.width == 0) break;
        regions.push_back(r);
    }
    ASSERT_GT(regions.size(), 10u);
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j) {
            const auto& a = regions[i];
            const auto& b = regions[j];
            const bool apart = a.x + a.width + SpriteAtlas::gap <= b.x || b.x + b.width + SpriteAtlas::gap <= a.x ||
                               a.y + a.height + SpriteAtlas::gap <= b.y || b.y + b.height + SpriteAtlas::gap <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    // When full, allocation says so instead of overlapping.
    EXPECT_EQ(atlas.allocate(300, 10).width, 0);
}

TEST(AtlasMipmaps, EachTexelOfALevelIsTheRoundedMeanOfTheFourAboveItPerChannel) {
    // 4x4 source: four 2x2 blocks with different mixes, so a swapped row, column or channel shows.
    std::vector<uint8_t> src(4 * 4 * 4);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = &src[(static_cast<size_t>(y) * 4 + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            put(x, y, 10, 20, 30, 40);  // the bottom-left block stays uniform
    put(2, 0, 255, 0, 0, 255);          // bottom right: one bright texel among three dim ones
    put(0, 2, 1, 2, 1, 2);              // top left: rounding of (1 + 10 + 10 + 10 + 2) / 4
    put(1, 2, 1, 2, 1, 2);
    put(2, 3, 0, 0, 0, 0);  // top right: one empty texel
    std::vector<uint8_t> dst;
    AtlasTexture::halve(src, 4, dst);
    ASSERT_EQ(dst.size(), 2u * 2u * 4u);
    const uint8_t expected[2][2][4] = {
        {{10, 20, 30, 40}, {71, 15, 23, 94}},  // bottom row: left block, right block
        {{6, 11, 16, 21}, {8, 15, 23, 30}},    // top row
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(dst[(static_cast<size_t>(y) * 2 + x) * 4 + c], expected[y][x][c])
                    << x << "," << y << " " << c;
}

TEST(AtlasTextureNames, NamesThatCouldLeaveTheTexturesFolderAreRefused) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"decal_3", true},      {"props/crate", true}, {"../secrets", false}, {"props/../../etc/passwd", false},
        {"/etc/passwd", false}, {"", false},           {"a//b", false},       {"a\\b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtlasTexture::isSafeName(c.name), c.safe) << c.name;
}

class UiFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas = new SpriteAtlas();
        font = new Font();
        std::string error;
        const std::string file = Font::findFontFile("DejaVu Sans");
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(font->load(file, *atlas, error)) << error;
    }
    static void TearDownTestSuite() {
        delete font;
        delete atlas;
    }
    static SpriteAtlas* atlas;
    static Font* font;
    TextLayout layout;
};
SpriteAtlas* UiFont::atlas = nullptr;
Font* UiFont::font = nullptr;

TEST_F(UiFont, FontconfigFindsDejaVuSans) {
    EXPECT_NE(Font::findFontFile("DejaVu Sans").find("DejaVuSans"), std::string::npos);
}

TEST_F(UiFont, LongTextWrapsAtSpacesToStayInsideTheRectangle) {
    Rect bounds;
    const Rect box{0, 0, 300, 1000};
    const auto& glyphs =
        layout.layout(*font, "the quick brown fox jumps over the lazy dog", 40, box, TextAlignment::UpperLeft, &bounds);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_LE(bounds.xMax(), 300.5f);
    EXPECT_GE(bounds.xMin(), -2.0f);  // a glyph's left bearing may reach a hair outside
    // Several lines: the block is taller than one line of 40 px text.
    EXPECT_GT(bounds.height, 100);
    // Upper alignment: the ink starts just below the top.
    EXPECT_GT(bounds.yMax(), 1000 - 40);
    EXPECT_LE(bounds.yMax(), 1000);
}

TEST_F(UiFont, ScaledUpLabelsGrowOnlyAsFarAsTheirRectanglesAllow) {
    struct Case {
        const char* text;
        float authored;
        Rect box;
        float scale;
        float atLeast;  // the fitted size is no smaller than this
    };
    const Case cases[] = {
        {"RESUME", 56, {0, 0, 520, 120}, 1.5f, 84},         // room to spare: the full scale
        {"SOUND", 40, {0, 0, 240, 50}, 1.5f, 41},           // the box's height stops it
        {"PRIVACY POLICY", 28, {0, 0, 296, 90}, 1.5f, 30},  // one line, clear of the edges
        {"COLOUR-BLIND SIDES", 38, {0, 0, 600, 96}, 1.25f, 47.5f},
        {"HOLD TO FIRE", 60, {0, 0, 700, 120}, 1.0f, 60},                     // no scale: as authored
        {"far too long a text for this box", 40, {0, 0, 100, 20}, 1.5f, 40},  // overflowing already: as authored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bool stopped = std::string(c.text) == "SOUND" || std::string(c.text) == "PRIVACY POLICY";
        const float size = layout.fittedSize(*font, c.text, c.authored, c.scale, c.box);
        EXPECT_GE(size, c.atLeast - 0.01f);
        EXPECT_LE(size, c.authored * c.scale + 0.01f);
        if (stopped) {
            EXPECT_LT(size, c.authored * c.scale - 1);
        }
        Rect authoredInk, fittedInk;
        layout.layout(*font, c.text, c.authored, c.box, TextAlignment::MiddleCenter, &authoredInk);
        layout.layout(*font, c.text, size, c.box, TextAlignment::MiddleCenter, &fittedInk);
        if (size > c.authored) {
            // Grown text stays inside the box it was given, on as many lines as before.
            EXPECT_GE(fittedInk.xMin(), c.box.xMin() - 1);
            EXPECT_LE(fittedInk.xMax(), c.box.xMax() + 1);
            EXPECT_GE(fittedInk.yMin(), c.box.yMin() - 1);
            EXPECT_LE(fittedInk.yMax(), c.box.yMax() + 1);
            EXPECT_LE(fittedInk.height, authoredInk.height * size / c.authored * 1.05f + 2) << "a line more";
        }
    }
}

TEST_F(UiFont, AlignmentPlacesTheTextInTheRectangle) {
    const Rect box{100, 100, 600, 300};
    Rect b;
    layout.layout(*font, "Hello", 60, box, TextAlignment::MiddleCenter, &b);
    EXPECT_NEAR(b.center().x, 400, 6);
    EXPECT_NEAR(b.center().y, 250, 12);

    layout.layout(*font, "Hello", 60, box, TextAlignment::UpperLeft, &b);
    EXPECT_NEAR(b.xMin(), 100, 8);
    EXPECT_GT(b.yMax(), 400 - 30);
    EXPECT_LE(b.yMax(), 400);

    layout.layout(*font, "Hello", 60, box, TextAlignment::LowerRight, &b);
    EXPECT_NEAR(b.xMax(), 700, 8);
    EXPECT_LT(b.yMin(), 100 + 30);
    EXPECT_GE(b.yMin(), 100 - 20);  // only descenders may reach below the baseline's line box
}

TEST_F(UiFont, ExplicitLineBreaksAndEmptyTextAreHandled) {
    Rect one, two;
    layout.layout(*font, "A", 50, Rect{0, 0, 500, 500}, TextAlignment::UpperLeft, &one);
    layout.layout(*font, "A\nA", 50, Rect{0, 0, 500, 500}, TextAlignment::UpperLeft, &two);
    EXPECT_GT(two.height, one.height + 30);
    Rect none;
    EXPECT_TRUE(layout.layout(*font, "", 50, Rect{0, 0, 500, 500}, TextAlignment::UpperLeft, &none).empty());
    EXPECT_EQ(none.width, 0);
}

TEST_F(UiFont, MalformedUtf8DrawsAReplacementNotACrash) {
    const std::string bad = std::string("ok") + '\xC3' + '\x28' + '\xFF' + "end" + '\xE2' + '\x82';
    Rect b;
    EXPECT_FALSE(layout.layout(*font, bad, 30, Rect{0, 0, 800, 100}, TextAlignment::UpperLeft, &b).empty());
    size_t i = 0;
    const std::string euro = "\xE2\x82\xAC";
    EXPECT_EQ(TextLayout::nextCodepoint(euro, i), 0x20ACu);
    EXPECT_EQ(i, 3u);
}

}  // namespace
}  // namespace rl
