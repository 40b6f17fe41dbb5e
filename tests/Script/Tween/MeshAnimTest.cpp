// Mesh clips on a quad and vertex-colour tweens, on the virtual clock.

#include <array>
#include <memory>
#include <vector>

#include "Engine/MeshFilter.h"
#include "Script/Tween/MeshAnim.h"
#include "tests/Script/TweenFixture.h"

namespace tween_test {
namespace {

using ForMiniItween::MeshAnim;

// The quad: corners (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5) at indices 0 to 3, texture
// coordinates (0, 0), (1, 0), (0, 1), (1, 1); in its corner order (3, 1, 0, 2) index 3 is the
// right-top corner, 1 the right-bottom, 0 the left-bottom and 2 the left-top.
vt::Mesh Quad(float offset = 0, bool xz = false) {
  vt::Mesh m;
  const float c[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  // The offset goes on the axis the quad does not span: z normally, y when xz is true. Quad(0.3f,
  // true) therefore puts index 3 at (0.5, 0.3, 0.5).
  std::vector<vt::Vector3> v;
  for (const auto& p : c)
    v.push_back(xz ? vt::Vector3(p[0], offset, p[1]) : vt::Vector3(p[0], p[1], offset));
  m.SetVertices(v);
  m.SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  m.SetTriangles({0, 3, 1, 3, 0, 2});
  return m;
}

// Puts the quad on the node's MeshFilter and keeps a second pointer to it, so a test can tell
// whether a tween wrote to the shared mesh or to a copy made for the node.
class MeshTweenTest : public TweenTest {
 protected:
  MeshTweenTest() {
    shared = std::make_shared<vt::Mesh>(Quad());
    filter = node->AddComponent<vt::MeshFilter>(shared);
  }
  std::vector<vt::Vector3> Vertices() { return filter->mesh()->vertices(); }
  std::vector<vt::Vector2> Uv() { return filter->mesh()->uv(); }

  std::shared_ptr<vt::Mesh> shared;
  vt::MeshFilter* filter;
  // Handing a corner order to MeshTo or MeshFromTo puts a new MeshAnim on the node; a call without
  // one reuses the MeshAnim already there.
  const std::array<int, 4> order = MeshAnim::vertexIndexType_1;
};

// A clip is (left, right, top, bottom) in fractions of the whole quad, so V4(0, 1, 1, 0) is all of
// it and V4(0, 0.5, 1, 0) its left half. A frame is 1/60 s, which makes Frames(60) the length of
// the one-second tween.
TEST_F(MeshTweenTest, ClipToTheLeftHalfAndBack) {
  MiniItween* t = MiniItween::MeshTo(node, V4(0, 0.5f, 1, 0), 1, Ease::Linear, order, true);
  ASSERT_NE(t, nullptr);
  auto* anim = node->GetComponent<MeshAnim>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->curClip, V4(0, 1, 1, 0));  // the whole quad, applied at once
  Frames(30);
  // Half way, the right edge of the clip is between 1 and 0.5, at 0.75, which puts the right-top
  // corner at -0.5 + 0.75 = 0.25.
  EXPECT_TRUE(Near(Vertices()[3], {0.25f, 0.5f, 0}));
  Frames(30);
  const std::vector<vt::Vector3> v = Vertices();
  const std::vector<vt::Vector2> uv = Uv();
  EXPECT_TRUE(Near(v[3], {0, 0.5f, 0}));
  EXPECT_TRUE(Near(v[1], {0, -0.5f, 0}));
  EXPECT_TRUE(Near(v[0], {-0.5f, -0.5f, 0}));
  EXPECT_TRUE(Near(v[2], {-0.5f, 0.5f, 0}));
  EXPECT_FLOAT_EQ(uv[3].x, 0.5f);
  EXPECT_FLOAT_EQ(uv[1].x, 0.5f);
  EXPECT_FLOAT_EQ(uv[0].x, 0);
  EXPECT_EQ(anim->curClip, V4(0, 0.5f, 1, 0));
  EXPECT_TRUE(Tweens().empty());
  EXPECT_EQ(node->GetComponent<MeshAnim>(), anim);  // the MeshAnim stays

  // A later tween reuses it and starts from its clip.
  MiniItween* back = MiniItween::MeshTo(node, V4(0, 1, 1, 0), 1, Ease::Linear);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->startV4, V4(0, 0.5f, 1, 0));
  Frames(60);
  // The whole quad comes back because a clip counts in fractions of the original geometry. Cut
  // from the vertices as they stood, V4(0, 1, 1, 0) would have kept the half.
  EXPECT_EQ(Vertices(), Quad().vertices());
  EXPECT_EQ(Uv(), Quad().uv());
  // All of it happened on the node's own copy.
  EXPECT_EQ(shared->vertices(), Quad().vertices());
  EXPECT_NE(filter->sharedMesh, shared);
}

// Vertices and texture coordinates are cut alike: each corner keeps the texture coordinate of
// the place where it now stands, so the picture does not stretch.
TEST_F(MeshTweenTest, EveryClipShowsItsPartOfThePictureWhereItWas) {
  // This call serves to put a MeshAnim on the node. No frame runs in the test, so the tween cannot
  // overwrite the clips set by hand below.
  ASSERT_NE(MiniItween::MeshTo(node, V4(0, 1, 1, 0), 1, Ease::Linear, order, true), nullptr);
  const V4 clips[] = {{0, 0.5f, 1, 0},
                      {0.25f, 0.75f, 0.75f, 0.25f},
                      {0, 1, 1, 0},
                      {0.5f, 0.5f, 1, 0},
                      {0.1f, 0.9f, 0.6f, 0.3f}};
  auto* anim = node->GetComponent<MeshAnim>();
  for (const V4& c : clips) {
    anim->SetClip(c);
    const std::vector<vt::Vector3> v = Vertices();
    const std::vector<vt::Vector2> uv = Uv();
    float left = 1, right = -1, bottom = 1, top = -1;
    for (size_t i = 0; i < 4; ++i) {
      // On the uncut quad the texture coordinate is the position plus 0.5, and a cut corner must
      // still satisfy that. With the left edge at 0.25 the corner stands at x = -0.25 and must
      // show 0.25.
      EXPECT_NEAR(uv[i].x, v[i].x + 0.5f, 1e-6f);
      EXPECT_NEAR(uv[i].y, v[i].y + 0.5f, 1e-6f);
      left = std::min(left, v[i].x);
      right = std::max(right, v[i].x);
      bottom = std::min(bottom, v[i].y);
      top = std::max(top, v[i].y);
    }
    // For the last clip this gives left -0.4, right 0.4, top 0.1 and bottom -0.2.
    EXPECT_NEAR(left, -0.5f + c.x, 1e-6f);
    EXPECT_NEAR(right, -0.5f + c.y, 1e-6f);
    EXPECT_NEAR(top, -0.5f + c.z, 1e-6f);
    EXPECT_NEAR(bottom, -0.5f + c.a, 1e-6f);
  }
}

TEST_F(MeshTweenTest, AClipInTheXYPlaneLosesTheQuadsDepth) {
  *shared = Quad(0.3f);
  // From and to are the same and no frame runs, so the check sees the clip applied at creation.
  // Even a clip that keeps the whole quad writes z as 0 in place of 0.3.
  MiniItween::MeshFromTo(node, V4(0, 1, 1, 0), V4(0, 1, 1, 0), 1, Ease::Linear, order, true);
  for (const vt::Vector3& p : Vertices()) EXPECT_EQ(p.z, 0);
}

TEST_F(MeshTweenTest, AClipInTheXZPlaneWorksOnZAndLosesY) {
  *shared = Quad(0.3f, true);
  // With false as the last argument, top and bottom count along z: a top of 0.5 brings z from 0.5
  // down to -0.5 + 0.5 = 0.
  MiniItween::MeshFromTo(node, V4(0, 1, 0.5f, 0), V4(0, 1, 0.5f, 0), 1, Ease::Linear, order, false);
  const std::vector<vt::Vector3> v = Vertices();
  EXPECT_TRUE(Near(v[3], {0.5f, 0, 0}));  // the top came down to the middle
  EXPECT_TRUE(Near(v[1], {0.5f, 0, -0.5f}));
  EXPECT_TRUE(Near(v[2], {-0.5f, 0, 0}));
  EXPECT_FLOAT_EQ(Uv()[3].y, 0.5f);
  EXPECT_EQ(node->GetComponent<MeshAnim>()->myXYZ, MeshAnim::XYZ::XZ);
}

struct RefusalCase {
  const char* what;
  int setup;  // 0: the quad; 1: the quad with a MeshAnim already; 2: no mesh holder; 3: a triangle
  bool withOrder;
  const char* message;
  // A call with a corner order adds its MeshAnim before it finds the mesh unusable, so the last
  // two cases leave one behind. In the first case the 1 is the component from the setup.
  size_t meshAnims;  // MeshAnim components on the node afterwards
};

TEST_F(TweenTest, MeshTweensThatCannotRunSayWhyAndReturnNothing) {
  const RefusalCase cases[] = {
      {"a second MeshAnim", 1, true, "It already has a MeshAnim with it", 1},
      {"no MeshAnim to reuse", 0, false, "It does not have a Mesh", 0},
      {"no mesh holder", 2, true, "Can not find MeshFilter", 1},
      {"not a quad", 3, true, "Vertex count is not 4", 1},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    vt::Node* n = world().CreateNode("Mesh");
    if (c.setup != 2) {
      vt::Mesh m = Quad();
      if (c.setup == 3) m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
      n->AddComponent<vt::MeshFilter>(std::make_shared<vt::Mesh>(m));
    }
    if (c.setup == 1) n->AddComponent<MeshAnim>(MeshAnim::vertexIndexType_1);
    // Cleared after the setup, so the single entry expected below comes from the call itself.
    log().Clear();
    MiniItween* t = c.withOrder ? MiniItween::MeshTo(n, V4(0, 1, 1, 0), 1, Ease::Linear,
                                                     MeshAnim::vertexIndexType_1, true)
                                : MiniItween::MeshTo(n, V4(0, 0.5f, 1, 0), 1, Ease::Linear);
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(Logged(vt::LogLevel::Error, c.message));
    EXPECT_EQ(log().entries().size(), 1u);
    EXPECT_TRUE(Tweens(n).empty());
    EXPECT_EQ(n->GetComponents<MeshAnim>().size(), c.meshAnims);
    if (!c.withOrder) {
      log().Clear();
      EXPECT_EQ(MiniItween::MeshFromTo(n, V4(0, 1, 1, 0), V4(0, 0.5f, 1, 0), 1, Ease::Linear),
                nullptr);
      EXPECT_TRUE(Logged(vt::LogLevel::Error, c.message));
    }
  }
}

// A MeshAnim left without geometry, or given a corner order that names no corner, clips nothing;
// a tween on it runs out harmlessly.
TEST_F(MeshTweenTest, ClipsWithoutGeometryDoNothing) {
  vt::Node* bare = world().CreateNode("Bare");
  // Refused for want of a MeshFilter, but the MeshAnim it added stays on the node. That is what
  // lets the next call, which has no corner order, return a tween.
  EXPECT_EQ(MiniItween::MeshTo(bare, V4(0, 0.5f, 1, 0), 1, Ease::Linear, order, true), nullptr);
  MiniItween* onBare = MiniItween::MeshTo(bare, V4(0, 0.5f, 1, 0), 0.5f, Ease::Linear);
  ASSERT_NE(onBare, nullptr);

  // Index 7 is past the four vertices. The tween is still created, and the mesh must come out of
  // it untouched.
  ASSERT_NE(MiniItween::MeshTo(node, V4(0, 0.5f, 1, 0), 0.5f, Ease::Linear, {0, 1, 2, 7}, true),
            nullptr);
  Frames(40);
  EXPECT_EQ(Vertices(), Quad().vertices());
  EXPECT_TRUE(Tweens(bare).empty());
  EXPECT_TRUE(Tweens().empty());
}

TEST_F(MeshTweenTest, AMeshAnimMadeWithACornerOrderIsReadyAtOnce) {
  auto* anim = node->AddComponent<MeshAnim>(MeshAnim::vertexIndexType_1);
  EXPECT_TRUE(anim->hasGeometry());
  EXPECT_EQ(anim->v3_V, Quad().vertices());
  anim->SetClip(0, 0.5f, 1, 0);
  EXPECT_TRUE(Near(Vertices()[3], {0, 0.5f, 0}));
}

TEST_F(MeshTweenTest, AMeshTweenOutlivesItsMeshAnimHarmlessly) {
  MiniItween::MeshTo(node, V4(0, 0.5f, 1, 0), 1, Ease::Linear, order, true);
  Frames(10);
  // Ten of the 60 frames are done, so the tween loses its target in mid-run and has to reach its
  // end without it, logging nothing.
  node->RemoveComponent(node->GetComponent<MeshAnim>());
  Frames(60);
  EXPECT_TRUE(Tweens().empty());
  EXPECT_TRUE(log().entries().empty());
}

// --- Vertex colours ------------------------------------------------------------------------

class VertexColorTest : public MeshTweenTest {
 protected:
  // Two nodes show the same mesh object, opaque black. A change to the shared mesh is visible
  // through otherFilter; a change to the node's copy is not.
  VertexColorTest() {
    shared->SetColors(std::vector<vt::Color>(4, vt::Color(0, 0, 0, 1)));
    otherFilter = world().CreateNode("Other")->AddComponent<vt::MeshFilter>(shared);
  }
  static V4 ColorOf(const vt::Mesh& m, size_t i = 0) { return V4(m.colors().at(i)); }
  vt::MeshFilter* otherFilter;
};

TEST_F(VertexColorTest, SharedMeshShowsOnEveryNodeAndTheOwnCopyOnlyOnThisOne) {
  for (bool useShared : {true, false}) {
    SCOPED_TRACE(useShared ? "shared" : "own");
    // Each pass starts on the shared mesh in black. The first pass leaves it blue, and without the
    // reset the second could not check that it kept its colour.
    filter->sharedMesh = shared;
    shared->SetColors(std::vector<vt::Color>(4, vt::Color(0, 0, 0, 1)));
    MiniItween::VertexColorFromTo(node, V4(1, 0, 0, 1), V4(0, 0, 1, 1), 1, Ease::Linear, useShared);
    EXPECT_EQ(ColorOf(*filter->sharedMesh), V4(1, 0, 0, 1));  // at once
    Frames(30);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_TRUE(Near(ColorOf(*filter->sharedMesh, i), V4(0.5f, 0, 0.5f, 1)));
    Frames(30);
    EXPECT_EQ(ColorOf(*filter->sharedMesh), V4(0, 0, 1, 1));
    if (useShared) {
      EXPECT_EQ(filter->sharedMesh, shared);
      EXPECT_EQ(ColorOf(*otherFilter->sharedMesh), V4(0, 0, 1, 1));
    } else {
      EXPECT_NE(filter->sharedMesh, shared);
      EXPECT_EQ(ColorOf(*otherFilter->sharedMesh), V4(0, 0, 0, 1));
      EXPECT_EQ(ColorOf(*shared), V4(0, 0, 0, 1));
    }
  }
}

TEST_F(VertexColorTest, VertexColorToStartsFromVertexZero) {
  std::vector<vt::Color> colors(4, vt::Color(0, 0, 0, 0));
  colors[0] = vt::Color(0, 1, 0, 1);
  shared->SetColors(colors);
  // The start is read from vertex 0 alone. Vertex 3, transparent black before, must show the blend
  // of green and white, (0.5, 1, 0.5, 1); blending from its own colour would have given 0.5 in
  // each channel.
  MiniItween* t = MiniItween::VertexColorTo(node, V4(1, 1, 1, 1), 1, Ease::Linear);
  EXPECT_EQ(t->startV4, V4(0, 1, 0, 1));
  Frames(30);
  EXPECT_TRUE(Near(ColorOf(*shared, 3), V4(0.5f, 1, 0.5f, 1)));  // every vertex gets the value
}

// Without vertex colours a mesh is drawn untinted, which is what white says.
TEST_F(MeshTweenTest, AMeshWithoutVertexColoursStartsFromWhite) {
  // The last argument, false, keeps the tween on the node's copy: that copy gains vertex colours
  // while the shared mesh still has none.
  MiniItween* t = MiniItween::VertexColorTo(node, V4(0, 0, 0, 0), 1, Ease::Linear, false);
  EXPECT_EQ(t->startV4, V4(1, 1, 1, 1));
  Frames(30);
  EXPECT_TRUE(Near(V4(filter->mesh()->colors().at(2)), V4(0.5f, 0.5f, 0.5f, 0.5f)));
  EXPECT_TRUE(shared->colors().empty());
}

TEST_F(VertexColorTest, SetVertexColorIsImmediate) {
  MiniItween::SetVertexColor(node, V4(1, 0, 1, 1));
  EXPECT_EQ(ColorOf(*otherFilter->sharedMesh, 3), V4(1, 0, 1, 1));
  // The call above, without the flag, painted the shared mesh. This one moves the node to a copy,
  // so the shared mesh stays at the earlier colour.
  MiniItween::SetVertexColor(node, V4(0, 1, 0, 1), false);
  EXPECT_EQ(ColorOf(*filter->mesh(), 3), V4(0, 1, 0, 1));
  EXPECT_EQ(ColorOf(*shared, 3), V4(1, 0, 1, 1));
  EXPECT_TRUE(Tweens().empty());
}

// Each triple gets its last two indices swapped, (0, 3, 1) to (0, 1, 3), which reverses its
// winding, and doing it twice restores the list. The other node uses the same mesh, so its faces
// turn as well.
TEST_F(VertexColorTest, TrunOverMeshReversesEveryTriangleOfTheSharedMesh) {
  shared->SetTriangles({0, 3, 1, 3, 0, 2, 5});  // a stray index past the last triangle stays
  MiniItween::TrunOverMesh(node);
  EXPECT_EQ(otherFilter->sharedMesh->triangles(), (std::vector<int>{0, 1, 3, 3, 2, 0, 5}));
  MiniItween::TrunOverMesh(node);
  EXPECT_EQ(shared->triangles(), (std::vector<int>{0, 3, 1, 3, 0, 2, 5}));
}

struct Host : vt::Component {};

TEST_F(VertexColorTest, WaitAFrameRoutinesDoNothingUntilStartedThenBeginAFrameLater) {
  auto* host = world().CreateNode("Host")->AddComponent<Host>();
  Frames(3);
  // Calling the function just makes the routine. This one is held but not handed to StartRoutine,
  // so ten frames pass without a tween or a colour change.
  vt::Routine idle = MiniItween::VertexColorFromToWaitAFrame(node, V4(1, 0, 0, 1), V4(0, 1, 0, 1),
                                                             0.5f, Ease::Linear);
  Frames(10);
  EXPECT_TRUE(Tweens().empty());
  EXPECT_EQ(ColorOf(*shared), V4(0, 0, 0, 1));

  host->StartRoutine(MiniItween::VertexColorFromToWaitAFrame(node, V4(1, 0, 0, 1), V4(0, 1, 0, 1),
                                                             0.5f, Ease::Linear));
  EXPECT_TRUE(Tweens().empty());
  EXPECT_EQ(ColorOf(*shared), V4(0, 0, 0, 1));
  Frames(1);
  ASSERT_EQ(Tweens().size(), 1u);
  EXPECT_EQ(ColorOf(*shared), V4(1, 0, 0, 1));  // the from-colour, at once
  Frames(30);
  EXPECT_EQ(ColorOf(*shared), V4(0, 1, 0, 1));
  EXPECT_TRUE(Tweens().empty());

  host->StartRoutine(MiniItween::VertexColorToWaitAFrame(node, V4(0, 0, 1, 1), 0.5f, Ease::Linear));
  Frames(1);
  ASSERT_EQ(Tweens().size(), 1u);
  EXPECT_EQ(Tweens()[0]->startV4, V4(0, 1, 0, 1));
  Frames(30);
  EXPECT_EQ(ColorOf(*otherFilter->sharedMesh), V4(0, 0, 1, 1));
}

TEST_F(VertexColorTest, AWaitAFrameRoutineWhoseNodeWentMeanwhileDoesNothing) {
  auto* host = world().CreateNode("Host")->AddComponent<Host>();
  // Made while the node still exists but started after it is gone, so the routine has to notice
  // that itself when it runs.
  vt::Routine later = MiniItween::VertexColorFromToWaitAFrame(node, V4(1, 0, 0, 1), V4(0, 0, 1, 1),
                                                              0.5f, Ease::Linear);
  vt::Destroy(node);
  Frames(1);  // the node is gone now
  host->StartRoutine(std::move(later));
  // Longer than the one-frame wait plus the 30 frames of the tween, so a tween that did start
  // would show. The mesh outlives the node because the fixture and otherFilter hold it.
  Frames(40);
  EXPECT_TRUE(log().entries().empty());
  EXPECT_EQ(ColorOf(*shared), V4(0, 0, 0, 1));
}

}  // namespace
}  // namespace tween_test
