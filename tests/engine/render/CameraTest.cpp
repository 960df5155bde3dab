/*
 * Checks the camera's conversions between world, viewport and screen space, and the choice of the
 * main camera. A parameterized fixture builds one camera per case, and three tests run on each: a
 * round trip through points and rays, the ray through the middle of the camera's rectangle, and
 * the directions of the screen axes. Because the round trip could hide an error made equally both
 * ways, a separate test compares against positions worked out by hand. The last test switches two
 * cameras on and off and watches which one is reported as main.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// Compares by component. The default tolerance suits a single conversion, while callers pass 2e-3
// for world points rebuilt from pixels or along a ray, where rounding adds up.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    // Given as fractions of the screen. SubRect on a 540 by 960 screen starts at pixel (135, 480)
    // and is 270 wide and 480 high.
    Rect viewport;
    Vector2Int screen;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        const CameraCase& c = GetParam();
        Input::System()->SetVirtualScreen(c.screen);
        GameObject* go = GameObject::Create("Camera");
        go->Transform().SetPosition(c.position);
        go->Transform().SetEulerAngles(c.euler);
        camera = go->AddComponent<Camera>();
        camera->SetFieldOfView(50);
        camera->SetClipPlanes(0.3f, 200);
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(6);
        camera->SetViewportRect(c.viewport);
    }

    // A member rather than a local of SetUp, so it is alive before the camera is created and until
    // the test body ends.
    Engine engine;
    Camera* camera = nullptr;
};

TEST_P(CameraProjection, ViewportRoundTripsThroughWorldAndRays) {
    // x and y are fractions of the camera's rectangle and z is the distance along its forward
    // axis. The depths run from 1 to 120, inside the clip planes of 0.3 and 200.
    const Vector3 viewportPoints[] = {
        {0.5f, 0.5f, 10}, {0, 0, 1}, {1, 1, 50}, {0.25f, 0.8f, 3.5f}, {0.9f, 0.1f, 120}};
    for (const Vector3& v : viewportPoints) {
        SCOPED_TRACE(testing::Message() << "viewport " << v.x << ", " << v.y << ", " << v.z);
        const Vector3 world = camera->ViewportToWorldPoint(v);
        ExpectNear(camera->WorldToViewportPoint(world), v);
        // The ray through the same viewport point passes through that world point.
        const Ray ray = camera->ViewportPointToRay(v);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.f, 1e-5f);
        // With a unit direction, the dot product is the distance along the ray to the spot nearest
        // the world point. If that spot equals the world point, the ray passes through it. It is
        // positive because the points lie beyond the near plane, where the ray starts.
        const float along = Vector3::Dot(world - ray.origin, ray.direction);
        EXPECT_GT(along, 0.f);
        ExpectNear(ray.GetPoint(along), world, 2e-3f);
        // Its origin is on the near plane.
        EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
        // Screen pixels: the same point through the pixel helpers.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        ExpectNear(camera->ScreenToViewportPoint(screen), v);
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
    }
}

TEST_P(CameraProjection, RayThroughTheCentreOfItsRectIsTheForwardAxis) {
    const Rect pixels = camera->PixelRect();
    // For SubRect this is pixel (270, 720) and not the screen's centre (270, 480), so a camera
    // that ignored its rectangle would fail here.
    const Ray ray = camera->ScreenPointToRay(pixels.Center());
    ExpectNear(ray.direction, camera->Transform().Forward(), 1e-4f);
    ExpectNear(ray.origin, camera->Transform().Position() + camera->Transform().Forward() * 0.3f, 1e-3f);
}

TEST_P(CameraProjection, ScreenIsLeftHandedWithTheOriginBottomLeft) {
    const Transform& t = camera->Transform();
    const Vector3 ahead = t.Position() + t.Forward() * 10;
    // Both side steps keep the depth at 10, so a shift on screen comes from the step alone. They
    // follow the camera's own axes, so the checks also hold for the rolled case.
    const Vector3 right = camera->WorldToScreenPoint(ahead + t.Right());
    const Vector3 up = camera->WorldToScreenPoint(ahead + t.Up());
    const Vector3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_GT(right.x, centre.x);  // the camera's right is the screen's right
    EXPECT_NEAR(right.y, centre.y, 1e-2f);
    EXPECT_GT(up.y, centre.y);  // up on screen is +y from the bottom-left origin
    // Depth comes back in world units, not scaled to the range 0 to 1.
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    EXPECT_LT(camera->WorldToViewportPoint(t.Position() - t.Forward()).z, 0.f);  // behind: negative depth
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjection,
    ::testing::Values(CameraCase{"Identity", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {540, 960}},
                      CameraCase{"GameCamera", {2, 12, -9}, {55, 20, 0}, false, {0, 0, 1, 1}, {540, 960}},
                      CameraCase{"Rolled", {-3, 1, 4}, {-10, 200, 30}, false, {0, 0, 1, 1}, {1080, 1920}},
                      CameraCase{"Landscape", {0, 5, -5}, {45, 0, 0}, false, {0, 0, 1, 1}, {1280, 720}},
                      CameraCase{
                          "SubRect", {1, 2, 3}, {10, 45, 0}, false, {0.25f, 0.5f, 0.5f, 0.5f}, {540, 960}},
                      CameraCase{"Orthographic", {0, 10, 0}, {90, 0, 0}, true, {0, 0, 1, 1}, {540, 960}}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

TEST(Camera, ScreenPointsOfAKnownSetup) {
    Engine engine;
    GameObject* go = GameObject::Create("Camera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    // A point at 45 degrees up from a 90-degree vertical field of view is on the top edge.
    const Vector3 top = camera->WorldToScreenPoint({0, 10, 10});
    // The tangent of 45 degrees is 1, so at depth 10 the view reaches 10 units up and y = 10 lands
    // on the top row, 960. The numbers rest on a 540 by 960 screen, which this test does not set
    // itself.
    EXPECT_NEAR(top.x, 270.f, 1e-3f);
    EXPECT_NEAR(top.y, 960.f, 1e-2f);
    // The half width at depth 10 is the half height times the aspect ratio: 10 * 540 / 960 =
    // 5.625.
    const Vector3 bottomLeft = camera->WorldToViewportPoint({-10 * 540.f / 960.f, -10, 10});
    EXPECT_NEAR(bottomLeft.x, 0.f, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-4f);
}

TEST(Camera, MainIsTheFirstEnabledMainCameraElseTheFirstCamera) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* ui = GameObject::Create("UiCamera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), ui);
    auto* game = GameObject::Create("GameCamera")->AddComponent<Camera>();
    game->SetMain(true);
    EXPECT_EQ(Camera::Main(), game);
    // Deactivating the object is enough to drop its camera, though the component itself was not
    // disabled.
    game->GameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), ui);
    ui->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The main flag outlives the inactive spell: the camera is chosen again without another
    // SetMain call.
    game->GameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), game);
}

}  // namespace
}  // namespace eng
