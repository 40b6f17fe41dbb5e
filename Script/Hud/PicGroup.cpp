/*
 * Registers Pic by name so that scene data can fill it.
 */
#include "Script/Hud/PicGroup.h"

#include "Engine/TypeRegistry.h"

void PicGroup::Register(vt::TypeRegistry& registry) {
  registry.Add<PicGroup>("PicGroup").Field("Pic", &PicGroup::Pic);
}
