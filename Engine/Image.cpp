/*
 * Registers Image as "Image" and binds its three fields by name through member pointers.
 */
#include "Engine/Image.h"

#include "Engine/TypeRegistry.h"

namespace vt {

void Image::Register(TypeRegistry& registry) {
  registry.Add<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount);
}

}  // namespace vt
