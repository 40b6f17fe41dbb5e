#pragma once
// The walk between stages: scrolls the corridor's wall textures along their vertical texture
// axis from offset 0 to 1 over moveTime, then removes itself. Whenever it goes (its time is up,
// or the scene is left mid-walk) the walls are put back at offset (0, 0).

#include <memory>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Material.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class UVMove : public vt::Component {
 public:
  std::vector<std::shared_ptr<vt::Material>> matGroup;  // the wall materials it scrolls
  float moveTime = 3;                                   // seconds of the scroll

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float createTime() const { return createTime_; }

  static void Register(vt::TypeRegistry& registry);

 private:
  void SetOffset(float v);

  float createTime_ = 0;  // scene clock when the scroll began
};
