#include <gtest/gtest.h>

#include <vector>

#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneTestComponents.h"
#include "platform/services/LogCapture.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineTestScene.h"
#include "platform/time/Time.h"
#include "support/ExpectNear.h"

using namespace rl;
using test::evenLine;

namespace {

using rl::test::expectNear;

// A 40-unit road along +X placed at z = 100, and a car following it. Frames are a quarter second, so a speed of
// 0.5 moves an exact eighth of the road per frame.
struct SplineFollowerFixture : testing::Test {
    Engine engine;
    Scene& scene = engine.scene();
    Spline* road = nullptr;
    SplineFollower* follower = nullptr;
    int endsReached = 0;

    void SetUp() override {
        endsReached = 0;
        GameObject* r = scene.createObject("Road");
        r->transform().setPosition({0, 0, 100});
        road = r->addComponent<Spline>();
        road->setDensity(100);
        road->setControlPoints(evenLine(5, 10));
        follower = scene.createObject("Car")->addComponent<SplineFollower>();
        follower->spline = road;
        follower->onEndReached.addListener([this] { ++endsReached; });
    }
    void frame() { engine.frame(0.25); }
    // The first frame only initialises the road; the follower moves from the next one on.
    void initialiseRoad() {
        frame();
        ASSERT_FALSE(road->isInitialized());
    }
    Vector3 carPosition() const { return follower->transform().position(); }
};

using SplineFollowerMotion = SplineFollowerFixture;
using SplineFollowerEnds = SplineFollowerFixture;
using SplineFollowerPlayback = SplineFollowerFixture;
using SplineFollowerOrientation = SplineFollowerFixture;
using SplineFollowerRobustness = SplineFollowerFixture;
using SplineFollowerContent = SplineFollowerFixture;

}  // namespace

TEST_F(SplineFollowerMotion, WaitsForTheSplineThenAdvancesByTFPerSecondOfScaledTime) {
    follower->speed = 0.5f;
    follower->playOnStart = true;
    initialiseRoad();
    EXPECT_FLOAT_EQ(follower->position, 0);
    expectNear(carPosition(), {0, 0, 0}, 0);  // not placed while the road is not ready

    frame();
    EXPECT_TRUE(road->isInitialized());
    EXPECT_FLOAT_EQ(follower->position, 0.125f);
    expectNear(carPosition(), road->interpolate(0.125f, Space::World), 0);
    EXPECT_NEAR(carPosition().z, 100, 1e-5);

    Time::setTimeScale(0.5f);
    frame();
    EXPECT_FLOAT_EQ(follower->position, 0.1875f);
    Time::setTimeScale(0);
    frame();
    frame();
    EXPECT_FLOAT_EQ(follower->position, 0.1875f);
    Time::setTimeScale(1);
}

TEST_F(SplineFollowerEnds, EndModesClampLoopOrTurnBackAtEitherEnd) {
    struct Case {
        const char* label;
        SplineEndMode mode;
        float start, speed;
        std::vector<float> positions;  // after each moving frame
        std::vector<int> ends;         // ends reached so far, after each frame
    } cases[] = {
        {"clamp forward", SplineEndMode::Clamp, 0.75f, 0.5f, {0.875f, 1, 1, 1}, {0, 1, 1, 1}},
        {"clamp back", SplineEndMode::Clamp, 0.125f, -0.5f, {0, 0, 0}, {1, 1, 1}},
        {"loop forward", SplineEndMode::Loop, 0.75f, 0.5f, {0.875f, 0, 0.125f, 0.25f}, {0, 1, 1, 1}},
        {"loop back", SplineEndMode::Loop, 0.125f, -0.5f, {1, 0.875f, 0.75f}, {1, 1, 1}},
        {"loop past the end", SplineEndMode::Loop, 0.75f, 1.5f, {0.125f, 0.5f}, {1, 1}},
        {"ping-pong forward", SplineEndMode::PingPong, 0.75f, 0.5f, {0.875f, 1, 0.875f, 0.75f}, {0, 1, 1, 1}},
        {"ping-pong back", SplineEndMode::PingPong, 0.125f, -0.5f, {0, 0.125f, 0.25f}, {1, 1, 1}},
        {"ping-pong past the end", SplineEndMode::PingPong, 0.75f, 1.5f, {0.875f, 0.5f, 0.125f, 0.25f}, {1, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scene.clear();
        SetUp();  // a fresh road and car per case
        follower->endMode = c.mode;
        follower->position = c.start;
        follower->speed = c.speed;
        follower->play();
        initialiseRoad();
        for (size_t i = 0; i < c.positions.size(); ++i) {
            frame();
            EXPECT_FLOAT_EQ(follower->position, c.positions[i]) << "frame " << i;
            EXPECT_EQ(endsReached, c.ends[i]) << "frame " << i;
            expectNear(carPosition(), road->interpolate(c.positions[i], Space::World), 1e-5f);
        }
        EXPECT_TRUE(follower->isPlaying());
    }
}

TEST_F(SplineFollowerMotion, AbsoluteModeAdvancesByDistanceAndReportsBothPositions) {
    follower->positionMode = SplinePositionMode::Absolute;
    follower->speed = 4;  // one unit per frame
    follower->position = 10;
    follower->play();
    initialiseRoad();
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_FLOAT_EQ(follower->position, 14);
    expectNear(carPosition(), {14, 0, 100});  // the road's inner segments are exact by distance
    EXPECT_NEAR(follower->relativePosition(), road->distanceToTF(14), 1e-6);
    EXPECT_FLOAT_EQ(follower->absolutePosition(), 14);

    follower->position = 39.5f;
    frame();
    EXPECT_FLOAT_EQ(follower->position, road->length());
    EXPECT_FLOAT_EQ(follower->relativePosition(), 1);
    EXPECT_EQ(endsReached, 1);
    expectNear(carPosition(), {40, 0, 100}, 0);

    // Relative mode reads the same way round.
    follower->positionMode = SplinePositionMode::Relative;
    follower->position = 0.5f;
    EXPECT_NEAR(follower->absolutePosition(), 20, 1e-4);
}

TEST_F(SplineFollowerPlayback, PlayAndPauseStopAndResumeWhereTheFollowerStood) {
    follower->speed = 0.5f;
    initialiseRoad();
    frame();
    EXPECT_FALSE(follower->isPlaying());  // the game starts its followers itself
    EXPECT_FLOAT_EQ(follower->position, 0);
    expectNear(carPosition(), {0, 0, 100}, 0);  // but it is put on the road's start once the road is ready

    follower->play();
    frame();
    frame();
    EXPECT_FLOAT_EQ(follower->position, 0.25f);
    follower->pause();
    EXPECT_FALSE(follower->isPlaying());
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FLOAT_EQ(follower->position, 0.25f);
    expectNear(carPosition(), road->interpolate(0.25f, Space::World), 0);

    follower->position = 0.5f;  // moved by code while paused: the car follows at the next frame
    frame();
    expectNear(carPosition(), road->interpolate(0.5f, Space::World), 0);
    follower->play();
    frame();
    EXPECT_FLOAT_EQ(follower->position, 0.625f);
}

TEST_F(SplineFollowerOrientation, OrientedFollowerLooksAlongItsDirectionOfTravel) {
    follower->orientToPath = true;
    follower->endMode = SplineEndMode::PingPong;
    follower->speed = 0.5f;
    follower->position = 0.75f;
    follower->play();
    initialiseRoad();
    frame();
    expectNear(follower->transform().forward(), {1, 0, 0});
    frame();  // turns at the end
    frame();
    expectNear(follower->transform().forward(), {-1, 0, 0});

    // Without the flag the object's rotation is left alone.
    follower->orientToPath = false;
    follower->transform().setEulerAngles({0, 0, 30});
    frame();
    expectNear(follower->transform().eulerAngles(), {0, 0, 30});
}

TEST_F(SplineFollowerRobustness, AFollowerWhoseSplineIsDestroyedStaysPut) {
    follower->speed = 0.5f;
    follower->play();
    initialiseRoad();
    frame();
    scene.destroy(road->gameObject());
    frame();  // destroys are deferred to the end of the frame: the car still moved in this one
    EXPECT_FALSE(follower->spline);
    const Vector3 before = carPosition();
    frame();
    EXPECT_EQ(carPosition(), before);
    EXPECT_FLOAT_EQ(follower->relativePosition(), 0.25f);
    EXPECT_FLOAT_EQ(follower->absolutePosition(), 0);
}

TEST_F(SplineFollowerRobustness, AFollowerWithoutASplineWarnsOnceAndDoesNothing) {
    test::LogCapture log;
    SplineFollower* lost = scene.createObject("Lost")->addComponent<SplineFollower>();
    lost->speed = 1;
    lost->playOnStart = true;
    frame();
    frame();
    EXPECT_TRUE(log.contains("Lost: SplineFollower.spline: no spline")) << log.all();
    EXPECT_FLOAT_EQ(lost->position, 0);
    expectNear(lost->transform().position(), {0, 0, 0}, 0);
}

TEST_F(SplineFollowerContent, ContentWiresTheFollowerAndItsEndCallByName) {
    test::HookRecorder::journal().clear();
    auto json = Json::parse(R"({"name": "Stage", "children": [
        {"name": "Sea", "transform": {"position": [0, 0, 50]},
         "components": [{"type": "Spline", "controlPoints": [[0, 0, 0], [10, 0, 0], [20, 0, 0]]}]},
        {"name": "Ship", "components": [{"type": "HookRecorder"}]},
        {"name": "Boat", "components": [{"type": "SplineFollower", "spline": "@Sea", "speed": 0.5,
                                         "position": 0.5, "endMode": "Clamp", "positionMode": "Relative",
                                         "playOnStart": true, "orientToPath": true,
                                         "onEndReached": [{"target": "@Ship:HookRecorder", "method": "ping"}]}]}
    ]})");
    ASSERT_TRUE(json);
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(scene, *json, "tests/follower");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.messages());
    GameObject* boat = result.root->transform().find("Boat")->gameObject();
    auto* f = boat->getComponent<SplineFollower>();
    auto* ship = result.root->transform().find("Ship")->gameObject()->getComponent<test::HookRecorder>();
    ASSERT_TRUE(f && ship);
    EXPECT_EQ(f->spline.get(), result.root->transform().find("Sea")->gameObject()->getComponent<Spline>());

    frame();  // the sea initialises
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ship->pings, 0) << i;
        frame();
    }
    EXPECT_EQ(ship->pings, 1);  // 0.5 + 4 x 0.125 reaches the end
    expectNear(boat->transform().position(), {20, 0, 50}, 0);
    expectNear(boat->transform().forward(), {1, 0, 0});
    frame();
    EXPECT_EQ(ship->pings, 1);  // once per arrival
}
