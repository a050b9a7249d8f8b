/*
 * Creates the ocean-water rule; matching and assignment are inherited from the water rule.
 */
#include "game/render/GM_MaterialAssignment_OceanWater.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_OceanWater::CreationMethod() {
  return new gmMaterialAssignment_OceanWater;
}
