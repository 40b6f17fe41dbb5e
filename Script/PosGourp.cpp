/*
 * Turns the authored paths into checked node references, one entry per path in the same order, at
 * Awake and again when SetPosPaths replaces the list.
 */
#include "Script/PosGourp.h"

#include <utility>

#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"

void PosGourp::Awake() {
  Resolve();
}

void PosGourp::SetPosPaths(std::vector<std::string> paths) {
  posPaths_ = std::move(paths);
  Resolve();
}

void PosGourp::Resolve() {
  pos.clear();
  for (const std::string& path : posPaths_) pos.emplace_back(node().Find(path));
}

void PosGourp::Register(vt::TypeRegistry& registry) {
  registry.Add<PosGourp>("PosGourp")
      .Field("cameraFOV", &PosGourp::cameraFOV)
      .Property(
          "pos",
          [](const PosGourp& p) {
            return vt::FieldCodec<std::vector<std::string>>::Write(p.posPaths_);
          },
          [](PosGourp& p, const vt::Json& j) {
            // Stores the paths only; pos keeps its earlier entries until Awake or SetPosPaths runs
            // Resolve.
            p.posPaths_ = vt::FieldCodec<std::vector<std::string>>::Read(j);
          });
}
