// Animation clips as data: sampled curves on the node and its children, wrap modes, turns that
// keep the angles not animated, material colour, and clips refused for bad data.

#include "Engine/Animation.h"
#include "Engine/MeshRenderer.h"
#include "tests/Engine/SeamFixture.h"

namespace vt::test {
namespace {

// A straight line from (0, 0) to (1, 2): tangents of slope 2 make the spline exact.
constexpr const char* kRise = R"([[0, 0, 2, 2], [1, 2, 2, 2]])";

// Builds the animated node that the playback tests share; the tests on turns and bad data make
// their own nodes.
class AnimationTest : public SeamTest {
 protected:
  // Splices `wrap` unescaped into the scene JSON, so it must be a plain word. Move lifts the node
  // along kRise, so y is twice the clip time, while Body's x scale is held at 1 by two equal keys.
  // Other has no curves and moves nothing. Returns null when the node can't be made, so callers
  // assert on it first.
  Animation* MakeAnimated(const std::string& wrap, bool autoPlay = true) {
    const std::string json = R"({"name": "Hero", "children": [{"name": "Body"}], "components": [
        {"type": "Animation", "fields": {"clip": "Move", "playAutomatically": )" +
                             std::string(autoPlay ? "true" : "false") + R"(, "clips": [
          {"name": "Move", "length": 1, "wrap": ")" +
                             wrap + R"(", "curves": [
            {"path": ".", "property": "localPosition.y", "keys": )" +
                             kRise + R"(},
            {"path": "Body", "property": "localScale.x", "keys": [[0, 1], [1, 1]]}]},
          {"name": "Other", "length": 2, "curves": []}]}}]})";
    Node* n = Make(json);
    return n ? n->GetComponent<Animation>() : nullptr;
  }
};

TEST_F(AnimationTest, ClipsSampleTheirCurvesOverTimeByTheirWrapMode) {
  // Past the clip's one second the modes part: Loop at 1.25 wraps to 0.25 and gives y 0.5,
  // PingPong runs back to 0.75 and gives 1.5. Once and ClampForever both rest at 2, but only
  // ClampForever still counts as playing.
  struct Case {
    const char* wrap;
    double seconds;
    float y;
    bool playing;
  } cases[] = {
      {"Once", 0.5, 1.0f, true},      {"Once", 1.5, 2.0f, false},      {"Loop", 1.25, 0.5f, true},
      {"PingPong", 1.25, 1.5f, true}, {"ClampForever", 3, 2.0f, true},
  };
  for (const Case& c : cases) {
    Animation* anim = MakeAnimated(c.wrap);
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("Move"));
    Seconds(c.seconds);
    EXPECT_NEAR(anim->node().localPosition().y, c.y, 1e-3f) << c.wrap << " at " << c.seconds;
    EXPECT_EQ(anim->isPlaying(), c.playing) << c.wrap;
    EXPECT_FLOAT_EQ(anim->node().Find("Body")->localScale().x, 1);
    // A fresh node for each case starts its clip from time 0.
    Destroy(&anim->node());
    Frames(1);
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(AnimationTest, PlayStopAndUnknownClips) {
  Animation* anim = MakeAnimated("Loop", false);
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(anim->Play("Other"));
  EXPECT_TRUE(anim->IsPlaying("Other"));
  EXPECT_FALSE(anim->IsPlaying("Move"));
  // With no name given, Play goes back to the clip named in the `clip` field, though Other was the
  // last one started.
  EXPECT_TRUE(anim->Play());  // the default clip
  Seconds(0.25);
  anim->Stop();
  // About 0.5 here after a quarter second; had the loop run on for the next half second, y would
  // be near 1.5.
  const float y = anim->node().localPosition().y;
  Seconds(0.5);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(anim->node().localPosition().y, y);  // stopped where it was
  // Replacing the clip list while one plays leaves nothing dangling.
  anim->Play("Move");
  // The list is emptied without a call to Stop, so the component must notice by itself that its
  // clip is gone, both when asked and during the next frame.
  anim->clips.clear();
  EXPECT_FALSE(anim->isPlaying());
  Frames(1);
}

TEST_F(AnimationTest, ATurnAboutOneAxisKeepsTheOtherAnglesAndColourIsAnimated) {
  Node* n = world().CreateNode("Spinner");
  n->SetLocalRotation(EulerDegrees({10, 20, 0}));
  auto* renderer = n->AddComponent<MeshRenderer>(std::make_shared<Material>("Pic/A"));
  auto* anim = n->AddComponent<Animation>();
  AnimationClip clip;
  clip.name = "Spin";
  clip.curves.push_back({".", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 30)});
  clip.curves.push_back({".", "color.a", AnimationCurve::Linear(0, 1, 1, 0)});
  anim->AddClip(clip);
  // Sample applies the curves at the given time directly, with no Play and no frames run.
  anim->Sample(anim->clips[0], 1);
  const Quaternion expected = EulerDegrees({10, 20, 30});
  // A quaternion and its negative are the same turn, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(n->localRotation(), expected)), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(renderer->material()->color().a, 0);
  EXPECT_EQ(renderer->material()->mainTexture(), "Pic/A");
}

TEST_F(AnimationTest, BadClipDataIsRefusedWithTheFieldNamed) {
  // `mentions` is a piece of the log that points to the fault, such as keys[0] for a key with a
  // time but no value.
  struct Case {
    const char* clip;
    const char* mentions;
  } cases[] = {
      {R"({"name": "A", "curves": [{"property": "position.q", "keys": []}]})", "position.q"},
      {R"({"name": "A", "wrap": "Sometimes"})", "\"PingPong\""},
      {R"({"name": "A", "curves": [{"property": "localScale.x", "keys": [[0]]}]})", "keys[0]"},
      {R"({"name": "A", "length": -1})", "length"},
      {R"({"name": "A", "curves": [{"path": "", "property": "localScale.x", "keys": []}]})",
       "a curve needs its node"},
      {R"({"name": "A", "curves": [{"path": "Body/", "property": "localScale.x", "keys": []}]})",
       "expected a node path"},
  };
  for (const Case& c : cases) {
    // Otherwise a message left by an earlier case could satisfy this one.
    engine().log().Clear();
    Node* n = Make(std::string(R"({"components": [{"type": "Animation", "fields": {"clips": [)") +
                   c.clip + "]}}]}");
    // Bad clips cost only the field: the node and its Animation are still made, with an empty clip
    // list.
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(LogMentions("Animation.clips")) << c.clip;
    EXPECT_TRUE(LogMentions(c.mentions)) << c.clip;
    EXPECT_TRUE(n->GetComponent<Animation>()->clips.empty());
  }
}

}  // namespace
}  // namespace vt::test
