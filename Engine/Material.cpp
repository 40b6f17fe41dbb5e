/*
 * Looks up and stores texture offsets by property name.
 */
#include "Engine/Material.h"

namespace vt {

Vector2 Material::GetTextureOffset(std::string_view property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? Vector2(0, 0) : it->second;
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
  auto it = offsets_.find(property);
  if (it == offsets_.end())
    offsets_.emplace(std::string(property), offset);
  else
    it->second = offset;
  // Setting an offset equal to the old one also gives a new version.
  version_ = NextVersion();
}

}  // namespace vt
