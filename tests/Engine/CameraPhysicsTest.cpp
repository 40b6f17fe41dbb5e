// Cameras (projection to the screen and rays back from it, viewports, the main camera) and ray
// casts against box colliders.

#include <cmath>

#include "Engine/Camera.h"
#include "Engine/Collider.h"
#include "Engine/Physics.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

class CameraTest : public SeamTest {
 protected:
  Camera* MakeCamera(const Vector3& position, const Vector3& euler = {0, 0, 0},
                     Node* parent = nullptr) {
    Node* n = world().CreateNode("Cam", parent);
    n->SetPosition(position);
    n->SetRotation(EulerDegrees(euler));
    return n->AddComponent<Camera>();
  }
};

// The default screen is 720 x 1280: the vertical half-angle of 30 degrees reaches
// tan(30) * d up at distance d, and 720 / 1280 of that sideways.
TEST_F(CameraTest, WorldPointsLandWhereThePerspectiveSaysSeenFromAnyPose) {
  const float up = std::tan(30 * kDeg2Rad) * 10;
  const float side = up * 720.0f / 1280.0f;
  struct Case {
    Vector3 cameraAt, euler, world, screen;
  } cases[] = {
      {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {360, 640, 10}},
      {{0, 0, -10}, {0, 0, 0}, {0, up, 0}, {360, 1280, 10}},
      {{0, 0, -10}, {0, 0, 0}, {-side, -up / 2, 0}, {0, 320, 10}},
      {{0, 0, -10}, {0, 0, 0}, {0, 0, -15}, {360, 640, -5}},  // behind: negative depth
      // Turned to look along +X: world -Z is to its right.
      {{0, 0, 0}, {0, 90, 0}, {10, 0, -side}, {720, 640, 10}},
      // Looking down (+Z turned about X by 90 is -Y): world +Z is the top of the screen.
      {{0, 20, 0}, {90, 0, 0}, {0, 10, up}, {360, 1280, 10}},
  };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.cameraAt, c.euler);
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f))
        << "camera at " << c.cameraAt.x << "," << c.cameraAt.y << "," << c.cameraAt.z;
    Destroy(&cam->node());
    Frames(1);
  }
}

TEST_F(CameraTest, ARayFromAPixelGoesBackThroughThatPixelAtEveryDistance) {
  Node* rig = world().CreateNode("Rig");
  rig->SetLocalScale({3, 3, 3});  // the view ignores scale
  Camera* cam = MakeCamera({1, 2, -7}, {15, -30, 5}, rig);
  cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};
  for (const Vector2 px : {Vector2(360, 960), Vector2(200, 700), Vector2(539, 1279)}) {
    const Ray ray = cam->ScreenPointToRay(px);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(ray.origin), {px.x, px.y, cam->nearClipPlane}, 2e-2f));
    for (float d : {1.0f, 10.0f, 200.0f}) {
      const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
      EXPECT_NEAR(back.x, px.x, 0.05f);
      EXPECT_NEAR(back.y, px.y, 0.05f);
    }
  }
}

TEST_F(CameraTest, TheViewportPlacesTheCentreAndSetsTheAspect) {
  Camera* cam = MakeCamera({0, 0, -10});
  cam->rect = {0.5f, 0, 0.5f, 1};  // the right half: 360 x 1280
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 0}), {540, 640, 10}, 1e-3f));
  const float side = std::tan(30 * kDeg2Rad) * 10 * 360.0f / 1280.0f;
  EXPECT_NEAR(cam->WorldToScreenPoint({side, 0, 0}).x, 720, 1e-2f);
  EXPECT_EQ(cam->pixelRect(), Rect(360, 0, 360, 1280));
}

// A camera framed for a shape keeps its view's width on narrower screens (it sees more above and
// below) and its vertical field of view on wider ones; rays follow the widened view.
TEST_F(CameraTest, AFramedShapeKeepsTheViewsWidthOnNarrowerScreens) {
  Camera* cam = MakeCamera({0, 0, -10});
  cam->fieldOfView = 40;
  cam->minAspect = 1.5f;
  const float half = std::tan(20 * kDeg2Rad) * 10;  // vertical half-height at the framed shape
  struct Case {
    int w, h;
    float sideX;  // the world x at the right edge, at distance 10
    float upY;    // the world y at the top edge
  } cases[] = {
      {900, 600, half * 1.5f, half},         // exactly the framed shape
      {600, 600, half * 1.5f, half * 1.5f},  // narrower: same width, taller view
      {1200, 600, half * 2.0f, half},        // wider: same height, wider view
  };
  for (const Case& c : cases) {
    platform_.SetScreenSize(c.w, c.h);
    SCOPED_TRACE(c.w);
    EXPECT_NEAR(cam->WorldToScreenPoint({c.sideX, 0, 0}).x, static_cast<float>(c.w), 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, c.upY, 0}).y, static_cast<float>(c.h), 0.05f);
    const Ray ray = cam->ScreenPointToRay({static_cast<float>(c.w), static_cast<float>(c.h)});
    const Vector3 far = ray.GetPoint(100);
    const Vector3 back = cam->WorldToScreenPoint(far);
    EXPECT_NEAR(back.x, static_cast<float>(c.w), 0.05f);
    EXPECT_NEAR(back.y, static_cast<float>(c.h), 0.05f);
  }
  cam->minAspect = 0;  // unframed: the vertical field of view holds on the narrow screen
  platform_.SetScreenSize(600, 600);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, half, 0}).y, 600, 0.05f);
}

TEST_F(CameraTest, TheMainCameraIsTheMarkedOneThatIsOnElseTheFirstOneOn) {
  EXPECT_EQ(Camera::Main(world()), nullptr);
  Camera* a = MakeCamera({0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0});
  EXPECT_EQ(Camera::Main(world()), a);
  b->isMain = true;
  EXPECT_EQ(Camera::Main(world()), b);
  b->node().SetActive(false);
  EXPECT_EQ(Camera::Main(world()), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world()), nullptr);
}

class RaycastTest : public SeamTest {
 protected:
  BoxCollider* Box(const Vector3& at, Node* parent = nullptr) {
    Node* n = world().CreateNode("Box", parent);
    n->SetPosition(at);
    return n->AddComponent<BoxCollider>();
  }
  const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(RaycastTest, TheNearestColliderThatIsOnAndActiveIsHit) {
  Node* group = world().CreateNode("Group");
  BoxCollider* far = Box({0, 0, 15});
  BoxCollider* middle = Box({0, 0, 10}, group);
  BoxCollider* near = Box({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world(), forward, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.node, &near->node());
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_TRUE(Near(hit.point, {0, 0, 4.5f}));

  near->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(world(), forward, hit));
  EXPECT_EQ(hit.collider, middle);
  group->SetActive(false);  // an inactive parent hides the box below it
  ASSERT_TRUE(Physics::Raycast(world(), forward, hit));
  EXPECT_EQ(hit.collider, far);

  RaycastHit untouched;
  EXPECT_FALSE(Physics::Raycast(world(), forward, untouched, 14.0f));
  EXPECT_EQ(untouched.collider, nullptr);
  EXPECT_FALSE(Physics::Raycast(world(), Ray{{0, 0, 0}, {0, 0, -1}}, untouched));
}

TEST_F(RaycastTest, TheBoxFollowsItsNodesScaleTurnAndCentre) {
  struct Case {
    Vector3 scale, euler, center, size;
    float distance;
  } cases[] = {
      {{1, 1, 4}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 8.0f},   // stretched along the ray
      {{1, 1, 4}, {0, 90, 0}, {0, 0, 0}, {1, 1, 1}, 9.5f},  // the long side turned across it
      {{1, 1, 1}, {0, 0, 0}, {0, 0, -2}, {1, 1, 1}, 7.5f},  // centre moved towards the ray start
      {{2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {1, 1, 3}, 7.0f},   // size and scale multiply
      {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 30}, 0.0f},  // the ray starts inside
      {{1, 1, 1}, {0, 0, 45}, {0.8f, 0, 0}, {1, 1, 1}, -1.0f},  // turned away from the ray: a miss
  };
  for (const Case& c : cases) {
    BoxCollider* box = Box({0, 0, 10});
    box->node().SetLocalScale(c.scale);
    box->node().SetLocalRotation(EulerDegrees(c.euler));
    box->center = c.center;
    box->size = c.size;
    RaycastHit hit;
    const bool any = Physics::Raycast(world(), forward, hit);
    if (c.distance < 0) {
      EXPECT_FALSE(any);
    } else {
      ASSERT_TRUE(any);
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
    Destroy(&box->node());
    Frames(1);
  }
}

}  // namespace
}  // namespace vt::test
