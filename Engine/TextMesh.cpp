/*
 * Registers the scene text's fields so that data reads and writes each through its FieldCodec;
 * running Register again rebuilds the description instead of adding to it.
 */
#include "Engine/TextMesh.h"

#include "Engine/TypeRegistry.h"

namespace vt {

void TextMesh::Register(TypeRegistry& registry) {
  registry.Add<TextMesh>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("outlineColor", &TextMesh::outlineColor)
      .Field("outlineWidth", &TextMesh::outlineWidth);
}

}  // namespace vt
