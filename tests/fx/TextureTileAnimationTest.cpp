/*
 * Checks the scrolling texture of a belt: how far the offset moves per frame, that it stays within
 * one turn, and what happens when the animation is disabled or has no mesh. The fixture loads a
 * belt from JSON with a chosen starting offset and steps the engine by whole frames. Expected
 * offsets are worked out from the step and the frame count and compared as positions on a circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fx/TextureTileAnimation.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

// Distance between two texture offsets on the repeating texture: whole turns draw the same picture.
float wrappedDistance(float a, float b) {
    float d = std::fabs(a - b);
    // Drops whole turns, then the shorter way round is taken, so the result lies between 0 and
    // 0.5. For 0.98 and 0.03 the difference is 0.95 and the answer 0.05.
    d -= std::floor(d);
    return std::min(d, 1 - d);
}

struct ScrollingTexture : testing::Test {
    Engine engine;

    // A belt as content writes it: a mesh with a textured material and the animation beside it.
    TextureTileAnimation* load(float startY) {
        // The starting offset is spliced in as text with six decimals. No rend is given, so the
        // animation has to find the mesh on its own object.
        auto json = Json::parse(R"({"name": "Belt", "components": [
            {"type": "MeshRenderer", "mesh": "Quad", "materials": [{"mainTexture": "belt", "mainTextureOffset": [0.25, )" +
                                std::to_string(startY) + R"(]}]},
            {"type": "TextureTileAnimation"}]})");
        EXPECT_TRUE(json);
        TemplateLoader loader;
        LoadResult result = loader.instantiateFromJson(engine.scene(), *json, "tests/belt");
        EXPECT_TRUE(result.ok()) << testing::PrintToString(result.messages());
        // Null after a failed load. The method returns a value, so it cannot use ASSERT itself,
        // and the callers check the pointer.
        return result.ok() ? result.root->getComponent<TextureTileAnimation>() : nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0 / 60);
    }
};

}  // namespace

TEST_F(ScrollingTexture, EachFrameMovesTheOffsetUpByItsStepAndPinsXToOne) {
    struct Case {
        float startY;
        int frames;
    };
    // The cases cover a single step, several turns, a negative start and a long run. The second
    // test expects 0.5 to become 0.65 after one frame, a step of 0.15, so 0.3 after 10 frames is
    // 1.8, drawn as 0.8.
    for (const Case c : {Case{0.3f, 1}, Case{0.3f, 10}, Case{0, 61}, Case{-0.4f, 2}, Case{0.95f, 600}}) {
        SCOPED_TRACE(testing::Message() << "start " << c.startY << ", " << c.frames << " frames");
        TextureTileAnimation* anim = load(c.startY);
        ASSERT_NE(anim, nullptr);
        frames(c.frames);
        MeshRenderer* rend = anim->rend.get();
        ASSERT_EQ(rend, anim->gameObject()->getComponent<MeshRenderer>()) << "taken from its own object at start";
        const Vector2 offset = rend->material().mainTextureOffset;
        EXPECT_EQ(offset.x, 1);
        // Worked out in double, so that 600 steps add no visible rounding. Subtracting the floor
        // below also wraps negatives: -0.4 after 2 frames is -0.1, which becomes 0.9.
        const double expected = c.startY + static_cast<double>(TextureTileAnimation::step) * c.frames;
        EXPECT_LT(wrappedDistance(offset.y, static_cast<float>(expected - std::floor(expected))), 1e-4f)
            << "y is " << offset.y;
        EXPECT_GE(offset.y, 0);
        EXPECT_LT(offset.y, 1) << "kept within one turn so a long run stays precise";
        EXPECT_EQ(rend->material().mainTexture, "belt") << "only the offset changes";
        // Removes this belt so that the cases do not pile up in the shared engine.
        engine.scene().destroy(anim->gameObject());
    }
}

TEST_F(ScrollingTexture, ADisabledAnimationHoldsStillAndOneWithoutAMeshWarnsAndDoesNothing) {
    TextureTileAnimation* still = load(0.5f);
    ASSERT_NE(still, nullptr);
    frames(1);
    still->setEnabled(false);
    frames(5);
    // One step from 0.5, then five frames with no change while disabled.
    EXPECT_NEAR(still->rend->material().mainTextureOffset.y, 0.65f, 1e-5f);

    std::vector<std::string> warnings;
    // The sink writes into a local vector, so it has to be removed before the test returns. That
    // happens ahead of the ASSERT below, which could leave early.
    Log::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    GameObject* bare = engine.scene().createObject("BareBelt");
    auto* anim = bare->addComponent<TextureTileAnimation>();
    frames(3);
    Log::setSink({});
    EXPECT_FALSE(anim->rend);
    // Three frames but one warning: the missing mesh is reported once, not every frame.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("BareBelt"), std::string::npos) << warnings[0];
}

}  // namespace rl
