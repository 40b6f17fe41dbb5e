/*
 * Runs the scenery as a chain of delayed calls: Start queues the corridor, the scroll and the
 * first stage piece, CreateStage queues the enemy request, and NextStage begins a later round
 * without rebuilding the corridor. CreateScene has to run before MoveScene, because it fills the
 * wallGroup that MoveScene hands to a new UVMove. LevelID and StageID select the prefabs, and in
 * story mode the chapter data can overwrite them just before a load.
 */
#include "Script/Stage/MainScene.h"

#include <string>

#include "Engine/Animation.h"
#include "Engine/Engine.h"
#include "Engine/MeshRenderer.h"
#include "Engine/RenderSettings.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Combat/MainEnemy.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Play/MainPlay.h"
#include "Script/Stage/CameraFovAnim.h"
#include "Script/Stage/SceneWall.h"
#include "Script/Stage/UVMove.h"

namespace {

// The story chapter being played, or nullptr outside story mode.
const ChapterData* StoryChapter(const MainPlay* play) {
  // Also null when there is no controller, so a non-null result tells the caller that play itself
  // is set.
  return play && play->Story_Key ? play->myChapter : nullptr;
}

}  // namespace

void MainScene::Start() {
  // The controller's times replace the ones from the scene data; without a controller the fields
  // keep their own values.
  if (MainPlay* play = MainPlay::Self()) {
    play->mainScene = this;
    moveTime = play->moveTime;
    scenePlayTime = play->createStageTime;
  }
  Invoke("CreateScene", 0.1f);
  Invoke("MoveScene", 0.2f);
  Invoke("CreateStage", moveTime);
}

std::shared_ptr<vt::Material> MainScene::FirstMaterial(vt::Node& piece) {
  // A renderer on the piece itself wins over one on its children. With neither, the result is null
  // and the callers add nothing to wallGroup.
  auto* renderer = piece.GetComponent<vt::MeshRenderer>();
  if (!renderer) renderer = piece.GetComponentInChildren<vt::MeshRenderer>();
  if (!renderer) return nullptr;
  renderer->material();  // the piece scrolls its own copy, not the template's
  return renderer->sharedMaterial;
}

void MainScene::CreateScene() {
  wallGroup.clear();
  if (const ChapterData* chapter = StoryChapter(MainPlay::Self())) LevelID = chapter->ScenesID;

  const std::string path = "Scene/Scene" + std::to_string(LevelID);
  const vt::Prefab* wall = engine().resources().Load(path);
  if (!wall) return;  // no corridor, no fog: the play goes on without scenery

  vt::Node* first = engine().Instantiate(*wall, &node());
  if (!first) return;
  if (auto mat = FirstMaterial(*first)) wallGroup.push_back(mat);

  const SceneWall* info = first->GetComponent<SceneWall>();
  if (!info) return;  // a single piece and the fog as it was

  vt::RenderSettings& fog = engine().renderSettings();
  fog.fog = true;
  fog.fogColor = info->fogColor;
  fog.fogStartDistance = 10;
  // With pieces 18 long and sceneLong 3 the fog ends at 18 * 2 = 36, the z offset of the last
  // piece.
  fog.fogEndDistance = info->WallLong * static_cast<float>(sceneLong - 1);

  // The rest of the corridor: the same piece end to end, each a little below the first so
  // that the seams never fight over the same depth.
  for (int32_t i = 1; i < sceneLong; ++i) {
    vt::Node* piece = engine().Instantiate(*wall, &node());
    if (!piece) continue;
    // For a length of 18, pieces 1 and 2 go to z 36 at most: 18 and then 36, both at y -0.1.
    piece->SetLocalPosition(vt::Vector3(0, -0.1f, info->WallLong * static_cast<float>(i)));
    if (auto mat = FirstMaterial(*piece)) wallGroup.push_back(mat);
  }
}

void MainScene::MoveScene() {
  auto* walk = node().AddComponent<UVMove>();
  walk->moveTime = moveTime;
  // The list is copied but the materials are shared, so the scroll shows on the placed walls. If
  // no wall prefab was found the list is empty and nothing moves.
  walk->matGroup = wallGroup;
}

void MainScene::CreateStage() {
  // NextStage has already cleared Stage, so this handles a call made while a piece still stands,
  // such as one through the registered operation.
  if (vt::Node* old = Stage.get()) {
    vt::Destroy(old);
    Stage = nullptr;
  }
  MainPlay* play = MainPlay::Self();
  if (const ChapterData* chapter = StoryChapter(play); chapter && chapter->section) {
    const auto level = static_cast<size_t>(play->Level);
    // A Level outside the section list keeps the previous StageID: with two sections, 0 and 1
    // select one and 2 changes nothing.
    if (play->Level >= 0 && level < chapter->section->size())
      StageID = (*chapter->section)[level].StageID;
  }

  // The two numbers are joined without a separator: LevelID 1 and StageID 2 load "Scene/Scene12".
  const std::string path = "Scene/Scene" + std::to_string(LevelID) + std::to_string(StageID);
  if (const vt::Prefab* piece = engine().resources().Load(path)) {
    if (vt::Node* placed = engine().Instantiate(*piece, &node())) {
      Stage = placed;
      vt::Vector3 p = placed->localPosition();
      // Added to the template's own z, so a template at 5 with StageZ 2 ends up at 7.
      p.z += StageZ;
      placed->SetLocalPosition(p);
    }
  }
  // Without a stage piece the enemies still come.
  Invoke("CreateEnemy", play ? play->createStageTime : scenePlayTime);
}

void MainScene::CreateEnemy() {
  // The spawner knows what the stage asks for (the section's enemies in a story chapter, the
  // growing random rule in endless mode) and places the position set.
  MainPlay* play = MainPlay::Self();
  if (play && play->mainEnemy) play->mainEnemy->CreateStageEnemies();
}

void MainScene::NextStage() {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::STAGE_Clear, 0);
  DeleteStage();
  cameraFOVAmin(45);
  // With scenePlayTime 1 and moveTime 3, the walls scroll from 1 s to 4 s and the new piece comes
  // at 5 s, one scenePlayTime after they stop.
  Invoke("MoveScene", scenePlayTime);
  Invoke("CreateStage", moveTime + 2 * scenePlayTime);
}

void MainScene::DeleteStage() {
  vt::Node* old = Stage.get();
  if (!old) return;
  if (auto* anim = old->GetComponent<vt::Animation>()) anim->Play("Out");
  vt::Destroy(old, scenePlayTime);
  // Cleared at once although the node stays for scenePlayTime, so a second call finds no piece and
  // does not start the clip again.
  Stage = nullptr;
}

void MainScene::cameraFOVAmin(float fov) {
  auto* anim = node().AddComponent<CameraFovAnim>();
  anim->fov = fov;
  anim->fovTime = sceneCameraAnimTime;
  // An empty camera link passes null on, and the animation then changes no view.
  anim->cam = sceneCamera.get();
}

void MainScene::Register(vt::TypeRegistry& registry) {
  registry.Add<MainScene>("MainScene")
      .Field("StageZ", &MainScene::StageZ)
      .Field("sceneCamera", &MainScene::sceneCamera)
      .Field("sceneCameraAnimTime", &MainScene::sceneCameraAnimTime)
      .Field("LevelID", &MainScene::LevelID)
      .Field("StageID", &MainScene::StageID)
      .Field("sceneLong", &MainScene::sceneLong)
      .Field("moveTime", &MainScene::moveTime)
      .Field("scenePlayTime", &MainScene::scenePlayTime)
      .Field("Stage", &MainScene::Stage)
      .Property(
          "wallGroup",
          [](const MainScene& s) {
            vt::Json out = vt::Json::array();
            for (const auto& mat : s.wallGroup) out.push_back(mat ? mat->mainTexture() : "");
            return out;
          },
          [](MainScene&, const vt::Json& j) {
            // Null is refused as well as a filled list; an empty array is accepted and changes
            // nothing.
            if (!j.is_array() || !j.empty())
              throw vt::FieldError("wallGroup is built with the corridor; data can only give []");
          })
      .Operation("CreateScene", &MainScene::CreateScene)
      .Operation("MoveScene", &MainScene::MoveScene)
      .Operation("CreateStage", &MainScene::CreateStage)
      .Operation("CreateEnemy", &MainScene::CreateEnemy)
      .Operation("NextStage", &MainScene::NextStage);
}
