/*
 * Loads levels that carry an Atmosphere component and compares the static RenderSettings and the
 * sun light with what the level asked for. The fixture first writes a known scene look and creates
 * the sun, so a test can tell a place's values from the scene's own and see which of them come
 * back when a level is destroyed. RenderSettings outlives a scene, so the fixture resets it before
 * and after each test. The last test needs no look: it feeds bad field values and reads the
 * problem text of the failed load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Atmosphere.h"
#include "level/LevelTestScene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/RenderSettings.h"
#include "support/ExpectNear.h"

namespace rl::test::levels {
namespace {

using rl::test::expectNear;

// A place unlike the scene's own look in every value the atmosphere sets.
const char* kDesert = R"({"type": "Atmosphere", "sunDirection": [0, -2, 2], "sunColor": [1, 0.8, 0.6, 1],
    "sunIntensity": 1.5, "ambientSky": [0.5, 0.45, 0.4, 1], "ambientGround": [0.4, 0.3, 0.2, 1],
    "skyZenith": [0.3, 0.5, 0.8, 1], "skyHorizon": [0.9, 0.8, 0.6, 1], "skySun": [1, 0.9, 0.7, 1],
    "fogColor": [0.85, 0.75, 0.55, 1], "haze": 2})";
// Differs from the desert in the values the takeover test compares: haze 0.5 stretches the fog
// distances to 1 / 0.5 = 2 times, and the sun shines along +X instead of +Z.
const char* kMountains = R"({"type": "Atmosphere", "sunDirection": [1, -1, 0], "sunColor": [0.9, 0.95, 1, 1],
    "sunIntensity": 1, "ambientSky": [0.3, 0.35, 0.45, 1], "ambientGround": [0.2, 0.2, 0.2, 1],
    "skyZenith": [0.1, 0.3, 0.6, 1], "skyHorizon": [0.75, 0.8, 0.9, 1], "skySun": [0.9, 0.95, 1, 1],
    "fogColor": [0.7, 0.8, 0.9, 1], "haze": 0.5})";

// Returns one entry of a children list without a trailing comma, so a caller can join it to
// another entry with ", ".
std::string placeChild(const char* atmosphere) {
    return std::string(R"({"name": "Atmosphere", "components": [)") + atmosphere + "]}";
}

// The scene's own look, as the main scene's SceneLook and sun leave it.
struct SceneLookFixture : ::testing::Test {
    LevelScene s;
    // The scene holds the light; this pointer only lets the tests read it.
    Light* sun = nullptr;

    void SetUp() override {
        RenderSettings::reset();
        RenderSettings::ambientGradient = true;
        RenderSettings::ambientSky = {0.3f, 0.34f, 0.4f, 1};
        RenderSettings::skyColor = {0.45f, 0.62f, 0.85f, 1};
        RenderSettings::fogColor = {0.78f, 0.84f, 0.9f, 1};
        // The light has to exist before a level loads, because the tests check it straight after
        // the load, without running a frame.
        GameObject* light = s.scene.createObject("Directional Light");
        // A yaw of -30 reads back as 330, which is the value expectSceneLook compares with.
        light->transform().setEulerAngles({50, -30, 0});
        sun = light->addComponent<Light>();
        sun->color = {1, 0.96f, 0.88f, 1};
        sun->intensity = 1.1f;
    }
    void TearDown() override { RenderSettings::reset(); }

    // `fields` is spliced in after other level fields, so it starts with a comma. Each load
    // replaces s.levelObject, so a test with two levels keeps the returned pointer to unload the
    // earlier one.
    GameObject* loadLevel(const std::string& children, const std::string& fields = "") {
        EXPECT_TRUE(s.load(levelJson("Common", {StageLayout{}}, fields, "", children))) << s.problems;
        return s.levelObject;
    }
    void unload(GameObject* level) {
        s.scene.destroy(level);
        s.frame();  // destroys wait for the end of the frame
    }
};

// Leaves fogColor out on purpose of its callers: a level without a place shows its own fog colour
// while the rest of the scene's look is back.
void expectSceneLook(const Light& sun) {
    EXPECT_TRUE(RenderSettings::ambientGradient);
    EXPECT_EQ(RenderSettings::ambientSky, (Color{0.3f, 0.34f, 0.4f, 1}));
    EXPECT_EQ(RenderSettings::skyColor, (Color{0.45f, 0.62f, 0.85f, 1}));
    // SetUp does not set the palette flag or the fog scale, so the values expected here are those
    // that the reset leaves.
    EXPECT_FALSE(RenderSettings::skyPalette);
    EXPECT_FLOAT_EQ(RenderSettings::fogDistanceScale, 1);
    EXPECT_EQ(sun.color, (Color{1, 0.96f, 0.88f, 1}));
    EXPECT_FLOAT_EQ(sun.intensity, 1.1f);
    expectNear(sun.transform().eulerAngles(), Vector3{50, 330, 0}, 1e-3f);
}

void expectDesert(const Light& sun) {
    EXPECT_EQ(RenderSettings::ambientSky, (Color{0.5f, 0.45f, 0.4f, 1}));
    EXPECT_EQ(RenderSettings::ambientGround, (Color{0.4f, 0.3f, 0.2f, 1}));
    EXPECT_TRUE(RenderSettings::skyPalette);
    EXPECT_EQ(RenderSettings::skyZenith, (Color{0.3f, 0.5f, 0.8f, 1}));
    EXPECT_EQ(RenderSettings::skyColor, (Color{0.3f, 0.5f, 0.8f, 1}));  // what shows where the sky is not drawn
    EXPECT_EQ(RenderSettings::skyHorizon, (Color{0.9f, 0.8f, 0.6f, 1}));
    EXPECT_EQ(RenderSettings::skySun, (Color{1, 0.9f, 0.7f, 1}));
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.85f, 0.75f, 0.55f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::fogDistanceScale, 0.5f);  // twice the haze: half the distances
    EXPECT_EQ(sun.color, (Color{1, 0.8f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(sun.intensity, 1.5f);
    // The length of sunDirection does not matter: [0, -2, 2] gives the same forward vector as {0,
    // -1, 1} normalized.
    expectNear(sun.transform().forward(), Vector3{0, -1, 1}.normalized(), 1e-5f);
}

TEST_F(SceneLookFixture, ALevelShowsItsPlaceWhileLoadedAndTheScenesOwnLookComesBackWhenItGoes) {
    GameObject* level = loadLevel(placeChild(kDesert));
    expectDesert(*sun);
    unload(level);
    expectSceneLook(*sun);
}

TEST_F(SceneLookFixture, TheNextLevelsPlaceTakesOverBeforeTheLastLevelIsGone) {
    // The act destroys the last level and creates the next in one frame; the destroy lands after the creation.
    GameObject* desert = loadLevel(placeChild(kDesert));
    // Both levels exist from here until the end of the frame in which the desert is destroyed, so
    // the desert's going must not bring the scene's look back over the mountains.
    GameObject* mountains = loadLevel(placeChild(kMountains));
    unload(desert);
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.7f, 0.8f, 0.9f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::fogDistanceScale, 2);
    expectNear(sun->transform().forward(), Vector3{1, -1, 0}.normalized(), 1e-5f);
    // The desert was showing when the mountains loaded, yet what returns is the scene's look and
    // not the desert's.
    unload(mountains);
    expectSceneLook(*sun);
}

TEST_F(SceneLookFixture, ALevelWithoutAPlaceBringsTheScenesLookBackAndKeepsItsOwnFogColour) {
    GameObject* desert = loadLevel(placeChild(kDesert));
    // This level has a fog colour of its own but no Atmosphere, so its load alone has to undo the
    // desert's sun, sky and haze.
    GameObject* plain = loadLevel("", R"(, "fogColor": [0.1, 0.2, 0.3, 1])");
    unload(desert);
    expectSceneLook(*sun);
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    unload(plain);
}

TEST_F(SceneLookFixture, ALevelTakesItsFogColourFromItsPlace) {
    // Both the level and its place name a fog colour. The place wins, and the level's own field is
    // overwritten too, so later readers of level->fogColor get the same colour.
    loadLevel(placeChild(kDesert), R"(, "fogColor": [0.1, 0.2, 0.3, 1])");
    EXPECT_EQ(s.level->fogColor, (Color{0.85f, 0.75f, 0.55f, 1}));
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.85f, 0.75f, 0.55f, 1}));
}

// The two angles have different sources. Yaw is that of the Cam child less 11, so 80 - 11 = 69,
// where the desert's direction alone would give 0. Pitch stays the desert's: a fall of 2 over a
// run of 2 is 45 degrees.
TEST_F(SceneLookFixture, TheLaunchTurnsTheSunToTheParkedCopterKeepingThePlacesSunHeight) {
    const std::string pad = R"({"name": "Pad", "components": [{"type": "CarrierScript", "copterPosition": "@Pad",
        "CameraPosition": "@Pad/Cam"}], "children": [{"name": "Cam", "transform": {"euler": [10, 80, 0]}}]})";
    const std::string place = placeChild(kDesert);
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}, R"(, "carrierScript": "@Pad")", "", pad + ", " + place)))
        << s.problems;
    // The desert's sun comes down at 45 degrees.
    expectNear(sun->transform().eulerAngles(), Vector3{45, 80 - 11, 0}, 1e-3f);
}

// `problem` is matched as a part of the message, so a row may leave out the ", got ..." ending.
struct BadValue {
    std::string field, value, problem;
};

TEST(AtmosphereContent, ABadValueIsAContentErrorAtItsFieldAndTheLevelDoesNotLoad) {
    // A level sun, [1, 0, 0], is refused just like a rising one: y has to be below zero. The zero
    // vector gets its own message because it has no direction to judge.
    const std::vector<BadValue> cases = {
        {"sunColor", "[1.2, 1, 1, 1]", "colour channels lie in 0..1, got [1.2, 1, 1, 1]"},
        {"skyHorizon", "[0.5, -0.1, 0.5, 1]", "colour channels lie in 0..1"},
        {"fogColor", "[0.5, 0.5, 0.5, 2]", "colour channels lie in 0..1"},
        {"sunDirection", "[0, 0, 0]", "the sun needs a direction, got [0, 0, 0]"},
        {"sunDirection", "[0.3, 0.5, 0.2]", "sunlight comes down from the sky"},
        {"sunDirection", "[1, 0, 0]", "sunlight comes down from the sky"},
        {"sunIntensity", "-0.5", "sun intensity lies in 0..4, got -0.5"},
        {"sunIntensity", "9", "sun intensity lies in 0..4"},
        {"haze", "0", "haze lies in 0.25..4, got 0"},
        {"haze", "12", "haze lies in 0.25..4"},
    };
    // Every row gets a new scene, so problems reported for one value can't satisfy the check of
    // the next.
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.field + " = " + c.value);
        LevelScene s;
        const std::string child =
            R"({"name": "Atmosphere", "components": [{"type": "Atmosphere", ")" + c.field + "\": " + c.value + "}]}";
        EXPECT_FALSE(s.load(levelJson("Common", {StageLayout{}}, "", "", child)));
        // The message names the object first and then the component with its field, which is why
        // "Atmosphere" appears twice.
        EXPECT_NE(s.problems.find("tests/level: Atmosphere: Atmosphere." + c.field + ": " + c.problem),
                  std::string::npos)
            << s.problems;
    }
}

}  // namespace
}  // namespace rl::test::levels
