#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"

using namespace rl;
using rl::test::expectNear;

namespace {
class CameraTest : public rl::test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Screen::reset();
    }
    void TearDown() override {
        Screen::reset();
        PhysicsFixture::TearDown();
    }
    Camera* camera(const Vector3& position, const Vector3& euler, const std::string& tag = "MainCamera") {
        GameObject* o = object("Camera", position, tag);
        o->transform().setEulerAngles(euler);
        return o->addComponent<Camera>();
    }
};
}  // namespace

TEST_F(CameraTest, ScreenRayThroughTheCentreHitsWhatIsStraightAhead) {
    Camera* cam = camera({3, 2, 1}, {10, 30, 0});
    Vector3 forward = cam->transform().forward();
    sphere("Soldier", cam->transform().position() + forward * 20, 0.5f, "redman");
    sphere("Bystander", cam->transform().position() + forward * 20 + cam->transform().right() * 3, 0.5f);

    Ray ray = cam->screenPointToRay({540, 960, 0});
    expectNear(ray.direction, forward);
    expectNear(ray.origin, cam->transform().position() + forward * 0.3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->tag(), "redman");
    EXPECT_NEAR(hit.distance, 20 - 0.3f - 0.5f, 1e-3f);
}

TEST_F(CameraTest, ScreenPointToRayFollowsTheFieldOfViewAndAspect) {
    Camera* cam = camera({}, {});
    struct Case {
        Vector3 pixel;
        float fov;
    } cases[] = {{{0, 0, 0}, 60}, {{1080, 1920, 0}, 60}, {{1080, 0, 5}, 60}, {{270, 1440, 0}, 60}, {{0, 960, 0}, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y << " fov " << c.fov);
        cam->fieldOfView = c.fov;
        float t = std::tan(c.fov * 0.5f * Mathf::Deg2Rad);
        float aspect = 1080.0f / 1920.0f;
        Vector3 onPlane{(2 * c.pixel.x / 1080 - 1) * t * aspect, (2 * c.pixel.y / 1920 - 1) * t, 1};
        Ray ray = cam->screenPointToRay(c.pixel);
        expectNear(ray.direction, onPlane.normalized());
        expectNear(ray.origin, onPlane * 0.3f);  // on the near plane
    }
    // The top-right corner of a 60 degree view: 30 degrees up from the forward axis at the centre column.
    cam->fieldOfView = 60;
    Ray top = cam->screenPointToRay({540, 1920, 0});
    EXPECT_NEAR(Vector3::angle(top.direction, Vector3::forward()), 30, 1e-3f);
    EXPECT_GT(top.direction.y, 0);  // y grows upwards
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    Camera* cam = camera({-4, 7, 2}, {25, 200, 5});
    cam->fieldOfView = 74;
    Vector3 pixels[] = {{540, 960, 0}, {0, 0, 0}, {1079, 1919, 0}, {100, 1500, 0}, {1000, 200, 0}};
    float distances[] = {0, 1, 37.5f, 400};
    for (const Vector3& px : pixels)
        for (float d : distances) {
            SCOPED_TRACE(testing::Message() << px.x << "," << px.y << " at " << d);
            Ray ray = cam->screenPointToRay(px);
            Vector3 world = ray.getPoint(d);
            Vector3 back = cam->worldToScreenPoint(world);
            float along = Vector3::dot(world - cam->transform().position(), cam->transform().forward());
            EXPECT_NEAR(back.x, px.x, 2e-2f);
            EXPECT_NEAR(back.y, px.y, 2e-2f);
            EXPECT_NEAR(back.z, along, 1e-3f);
            // And a screen point with that depth comes back to the same world point.
            expectNear(cam->screenToWorldPoint({px.x, px.y, along}), world, 2e-3f);
        }
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->worldToScreenPoint(cam->transform().position() - cam->transform().forward() * 5).z, 0);
}

TEST_F(CameraTest, ViewportPointsSpanTheScreenFromZeroToOne) {
    Camera* cam = camera({1, 1, 1}, {0, 90, 0});
    Vector3 v = cam->worldToViewportPoint(cam->transform().position() + cam->transform().forward() * 10);
    expectNear(v, {0.5f, 0.5f, 10});
    expectNear(cam->viewportToScreenPoint({1, 1, 3}), {1080, 1920, 3});
    expectNear(cam->screenToViewportPoint({270, 480, 2}), {0.25f, 0.25f, 2});
    Vector3 world = cam->viewportToWorldPoint({0.2f, 0.9f, 15});
    expectNear(cam->worldToViewportPoint(world), {0.2f, 0.9f, 15}, 1e-4f);
}

TEST_F(CameraTest, ScreenSizeDrivesPixelSizeAndAspect) {
    Camera* cam = camera({}, {});
    EXPECT_EQ(cam->pixelWidth(), 1080);
    EXPECT_EQ(cam->pixelHeight(), 1920);
    ASSERT_TRUE(Screen::setSize(1920, 1080));
    EXPECT_EQ(cam->pixelWidth(), 1920);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-6f);
    expectNear(cam->screenPointToRay({960, 540, 0}).direction, Vector3::forward());
    // The right edge is wider than the top edge in landscape.
    EXPECT_GT(cam->screenPointToRay({1920, 540, 0}).direction.x, cam->screenPointToRay({960, 1080, 0}).direction.y);
    EXPECT_FALSE(Screen::setSize(0, 100));
    EXPECT_FALSE(Screen::setSize(100, -1));
    EXPECT_EQ(Screen::width(), 1920);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = camera({}, {}, "Untagged");
    Camera* disabled = camera({}, {});
    disabled->setEnabled(false);
    Camera* first = camera({}, {});
    Camera* second = camera({}, {});
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    EXPECT_NE(Camera::main(), untagged);
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepth) {
    Camera* level = camera({}, {});
    Camera* start = camera({}, {}, "Untagged");
    Camera* ending = camera({}, {}, "Untagged");
    Camera* tie = camera({}, {}, "Untagged");
    level->depth = 1;
    start->depth = 0;
    ending->depth = -10;
    tie->depth = 1;
    auto& all = Camera::allCameras();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], ending);
    EXPECT_EQ(all[1], start);
    EXPECT_EQ(all[2], level);  // ties keep the order they were enabled in
    EXPECT_EQ(all[3], tie);
    start->setEnabled(false);
    EXPECT_EQ(Camera::allCameras().size(), 3u);
}
