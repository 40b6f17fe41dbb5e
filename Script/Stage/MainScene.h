#pragma once
// The scenery above the board: a corridor built from copies of one wall piece, with the fog set
// to match it, and in it the stage piece on which the enemies stand. Between stages the party
// walks on: the wall textures scroll (UVMove), the old stage piece plays its "Out" clip and goes,
// the scene camera widens (CameraFovAnim), and the new stage piece is placed before the spawner
// is asked for the stage's enemies.
//
// Resources: "Scene/Scene<LevelID>" is the wall piece (carrying a SceneWall), and
// "Scene/Scene<LevelID><StageID>" the stage piece (carrying an Animation with a clip "Out").
//
// Timeline of the first stage, from the start: 0.1 s corridor and fog, 0.2 s the walls scroll
// for moveTime, moveTime the stage piece, + createStageTime the enemy request. Of a later stage,
// from NextStage: the old piece leaves (scenePlayTime), the walls scroll from scenePlayTime, the
// new piece comes at moveTime + 2 scenePlayTime and its enemies createStageTime later.

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Camera.h"
#include "Engine/Component.h"
#include "Engine/Material.h"
#include "Engine/Object.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Node;
class TypeRegistry;
}  // namespace vt

class MainScene : public vt::Component {
 public:
  float StageZ = 0;                   // a stage piece's push along z from its template
  SceneLink<vt::Camera> sceneCamera;  // the camera showing the stage
  float sceneCameraAnimTime = 1;      // seconds of every field-of-view change
  int32_t LevelID = 1;                // scenery number (story: the chapter's)
  int32_t StageID = 1;                // stage piece number (story: the section's)
  int32_t sceneLong = 3;              // wall pieces in the corridor
  float moveTime = 3;                 // the walk (taken from the controller)
  float scenePlayTime = 1;            // a stage piece's exit (the controller's createStageTime)
  vt::Ref<vt::Node> Stage;            // the stage piece in place
  std::vector<std::shared_ptr<vt::Material>> wallGroup;  // first material of every wall piece

  void Start() override;

  // Delayed steps.
  void CreateScene();
  void MoveScene();
  void CreateStage();
  void CreateEnemy();

  // The stage end: the old piece leaves, the camera widens, the party walks to the next stage.
  void NextStage();
  // Animates the scene camera's field of view to `fov` over sceneCameraAnimTime.
  void cameraFOVAmin(float fov);

  static void Register(vt::TypeRegistry& registry);

 private:
  void DeleteStage();
  // The first material of a placed wall piece's mesh renderer, as the piece's own copy.
  static std::shared_ptr<vt::Material> FirstMaterial(vt::Node& piece);
};
