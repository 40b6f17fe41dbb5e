// The scenery on a real endless play: the corridor and its fog, the walk, the stage pieces and
// the scene camera's view changes, on the timeline of a first and of a later stage.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation.h"
#include "Engine/Camera.h"
#include "Engine/Material.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Combat/PosGourp.h"
#include "Script/Stage/CameraFovAnim.h"
#include "Script/Stage/MainScene.h"
#include "Script/Stage/SceneWall.h"
#include "Script/Stage/UVMove.h"
#include "tests/Script/PlayFixture.h"

namespace {

vt::Json ReadPrefabFile(const std::string& path) {
  std::ifstream in(std::string(VESPERTOP_CONTENT_DIR) + "/Resources/" + path + ".json");
  return vt::Json::parse(in);
}

class SceneryTest : public PlayFixture {
 protected:
  void Open() {
    OpenPlay("Infinite5");
    started_ = engine().time().timeExact();  // the scenery started on the first frame
    ASSERT_NE(scene(), nullptr);
  }
  MainScene* scene() { return play()->mainScene.get(); }
  // Steps until `seconds` after the scenery's start.
  void At(double seconds) {
    while (engine().time().timeExact() < started_ + seconds - 1e-9) Frames(1);
  }
  double Since() const { return engine_time() - started_; }
  double engine_time() const { return const_cast<SceneryTest*>(this)->engine().time().timeExact(); }

  // The wall pieces under the scenery's node, in creation order.
  std::vector<vt::Node*> Walls() {
    std::vector<vt::Node*> out;
    for (const auto& c : scene()->node().children())
      if (!c->IsDestroyRequested() && c->GetComponent<SceneWall>()) out.push_back(c.get());
    return out;
  }
  UVMove* Walk() { return scene()->node().GetComponent<UVMove>(); }
  CameraFovAnim* FovAnim() { return scene()->node().GetComponent<CameraFovAnim>(); }
  float Fov() { return scene()->sceneCamera->fieldOfView; }

  double started_ = 0;
};

TEST_F(SceneryTest, FirstStageFollowsItsTimeline) {
  Open();
  const float startFov = Fov();
  EXPECT_TRUE(Walls().empty());
  EXPECT_FALSE(engine().renderSettings().fog);

  // 0.1 s: the corridor, three pieces end to end, the copies a little lower, and its fog.
  At(0.12);
  const std::vector<vt::Node*> walls = Walls();
  ASSERT_EQ(walls.size(), 3u);
  const float wallLong = walls[0]->GetComponent<SceneWall>()->WallLong;
  for (size_t i = 1; i < walls.size(); ++i) {
    EXPECT_FLOAT_EQ(walls[i]->localPosition().z, wallLong * static_cast<float>(i));
    EXPECT_FLOAT_EQ(walls[i]->localPosition().y, -0.1f);
  }
  EXPECT_EQ(scene()->wallGroup.size(), 3u);
  const vt::RenderSettings& fog = engine().renderSettings();
  EXPECT_TRUE(fog.fog);
  EXPECT_FLOAT_EQ(fog.fogStartDistance, 10);
  EXPECT_FLOAT_EQ(fog.fogEndDistance, wallLong * 2);
  EXPECT_EQ(fog.fogColor, walls[0]->GetComponent<SceneWall>()->fogColor);
  EXPECT_EQ(Walk(), nullptr);

  // 0.2 s to 3.2 s: the walls scroll from 0 to 1 and the scroll goes away by itself.
  std::shared_ptr<vt::Material> wall = scene()->wallGroup[0];
  At(0.25);
  ASSERT_NE(Walk(), nullptr);
  At(1.7);
  EXPECT_NEAR(wall->mainTextureOffset().y, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(wall->mainTextureOffset().x, 0);
  EXPECT_EQ(scene()->Stage.get(), nullptr);

  // 3 s: the stage piece, pushed by StageZ from its template.
  At(3.02);
  ASSERT_NE(scene()->Stage.get(), nullptr);
  const float templateZ = [] {
    const vt::Json t = ReadPrefabFile("Scene/Scene11");
    return t.contains("position") ? t["position"][2].get<float>() : 0.0f;
  }();
  EXPECT_FLOAT_EQ(scene()->Stage->localPosition().z, templateZ + scene()->StageZ);
  EXPECT_EQ(play()->mainEnemy->enemyPosOBJ.get(), nullptr);

  At(3.25);
  EXPECT_EQ(Walk(), nullptr);
  EXPECT_EQ(wall->mainTextureOffset(), vt::Vector2(0, 0));

  // 4 s: the enemy request places a position set, whose view the camera takes over 1 s.
  At(4.02);
  ASSERT_NE(play()->mainEnemy->enemyPosOBJ.get(), nullptr);
  ASSERT_NE(FovAnim(), nullptr);
  const float target = play()->mainEnemy->posGourp->cameraFOV;
  At(4.5);
  EXPECT_NEAR(Fov(), startFov + (target - startFov) * 0.5f, 0.6f);
  At(5.1);
  EXPECT_EQ(FovAnim(), nullptr);
  EXPECT_EQ(Fov(), target);
}

TEST_F(SceneryTest, LaterStageLeavesWalksAndComesBack) {
  Open();
  At(6);
  vt::Node* oldStage = scene()->Stage.get();
  ASSERT_NE(oldStage, nullptr);
  // The stage end removes the position set before the scenery moves on.
  vt::Destroy(play()->mainEnemy->enemyPosOBJ.get());
  play()->mainEnemy->enemyPosOBJ = nullptr;
  Frames(1);
  const double t0 = engine().time().timeExact() - started_;
  vt::Ref<vt::Node> leaving = oldStage;
  scene()->NextStage();
  // The stage's end is heard as the party sets off (this scene has no clips: the manager says
  // it cannot load the one asked for).
  EXPECT_TRUE(LogHas("无法载入－－－－声音:STAGE_Clear"));

  // At once: the piece plays its exit and is no longer the stage; the camera widens to 45.
  EXPECT_EQ(scene()->Stage.get(), nullptr);
  ASSERT_TRUE(leaving);
  EXPECT_TRUE(leaving->GetComponent<vt::Animation>()->IsPlaying("Out"));
  Frames(1);
  ASSERT_NE(FovAnim(), nullptr);

  At(t0 + 0.95);
  EXPECT_TRUE(leaving);
  EXPECT_EQ(Walk(), nullptr);
  At(t0 + 1.05);
  EXPECT_FALSE(leaving) << "the old piece goes after its exit";
  EXPECT_EQ(FovAnim(), nullptr);
  EXPECT_EQ(Fov(), 45);
  ASSERT_NE(Walk(), nullptr) << "the walk starts as the old piece goes";
  At(t0 + 3.9);
  EXPECT_NE(Walk(), nullptr);
  At(t0 + 4.1);
  EXPECT_EQ(Walk(), nullptr);

  At(t0 + 4.95);
  EXPECT_EQ(scene()->Stage.get(), nullptr);
  At(t0 + 5.05);
  EXPECT_NE(scene()->Stage.get(), nullptr);
  EXPECT_EQ(play()->mainEnemy->enemyPosOBJ.get(), nullptr);
  At(t0 + 6.05);
  EXPECT_NE(play()->mainEnemy->enemyPosOBJ.get(), nullptr) << "the new stage asks for enemies";
  EXPECT_EQ(Walls().size(), 3u) << "the corridor is built once";
}

// What authored content the scenery can do without, and what it then does.
struct MissingCase {
  const char* name;
  int sceneLong;      // 0: as authored
  bool noWall;        // the wall piece is missing
  bool noSceneWall;   // the wall piece carries no SceneWall
  bool noStagePiece;  // the stage piece is missing
  size_t walls;       // pieces in the corridor
  bool fog;           // fog switched on
  float fogEnd;       // when on
};

class SceneryContentTest : public SceneryTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SceneryContentTest, BuildsWhatItCan) {
  const MissingCase& c = GetParam();
  if (c.sceneLong) {
    vt::Json stage = ReadPrefabFile("Play/Stage");
    for (auto& comp : stage["components"])
      if (comp["type"] == "MainScene") comp["fields"]["sceneLong"] = c.sceneLong;
    engine().resources().Override("Play/Stage", stage);
  }
  if (c.noWall) engine().resources().Hide("Scene/Scene1");
  if (c.noSceneWall) {
    vt::Json wall = ReadPrefabFile("Scene/Scene1");
    wall["components"] = vt::Json::array();
    engine().resources().Override("Scene/Scene1", wall);
  }
  if (c.noStagePiece) engine().resources().Hide("Scene/Scene11");
  Open();
  At(0.12);
  EXPECT_EQ(scene()->wallGroup.size(), c.walls);
  EXPECT_EQ(engine().renderSettings().fog, c.fog);
  if (c.fog) {
    EXPECT_FLOAT_EQ(engine().renderSettings().fogEndDistance, c.fogEnd);
  }
  At(3.02);
  EXPECT_EQ(scene()->Stage.get() != nullptr, !c.noStagePiece);
  At(4.02);
  EXPECT_NE(play()->mainEnemy->enemyPosOBJ.get(), nullptr) << "the enemies come in any case";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneryContentTest,
    ::testing::Values(MissingCase{"OnePiece", 1, false, false, false, 1, true, 0},
                      MissingCase{"FourPieces", 4, false, false, false, 4, true, 54},
                      MissingCase{"NoWallPiece", 0, true, false, false, 0, false, 0},
                      MissingCase{"NoSceneWall", 0, false, true, false, 1, false, 0},
                      MissingCase{"NoStagePiece", 0, false, false, true, 3, true, 36}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneryTest, WalkCutShortLeavesTheWallsAtRest) {
  Open();
  At(1.5);
  ASSERT_FALSE(scene()->wallGroup.empty());
  std::shared_ptr<vt::Material> wall = scene()->wallGroup[0];
  ASSERT_GT(wall->mainTextureOffset().y, 0.2f);
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Menu"));
  EXPECT_EQ(wall->mainTextureOffset(), vt::Vector2(0, 0));
}

}  // namespace
