/*
 * Registers the label's fields under their data names; UISystem::AppendTo turns them into draw
 * entries.
 */
#include "Engine/Text.h"

#include "Engine/TypeRegistry.h"

namespace vt {

void Text::Register(TypeRegistry& registry) {
  registry.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
}

}  // namespace vt
