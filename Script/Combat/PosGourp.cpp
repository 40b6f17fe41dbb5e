/*
 * Makes the camera view and the marker list settable from prefab data.
 */
#include "Script/Combat/PosGourp.h"

#include "Engine/TypeRegistry.h"

void PosGourp::Register(vt::TypeRegistry& registry) {
  registry.Add<PosGourp>("PosGourp")
      .Field("cameraFOV", &PosGourp::cameraFOV)
      .Field("pos", &PosGourp::pos);
}
