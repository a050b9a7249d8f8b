/*
 * Builds the shared default material during static initialisation, so static initialisers in other
 * files should not rely on its contents.
 */
#include "graphics/device/GX_Material.h"

namespace {

gxMaterial MakeDefaultMaterial() {
  gxMaterial material;
  material.ambient = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  material.diffuse = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  material.specular = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  material.specularPower = 0.0f;
  return material;
}

}  // namespace

const gxMaterial gxMaterialDefault = MakeDefaultMaterial();
