/*
 * Creates the flowing-water rule, handed out as a pointer to the base class.
 */
#include "game/render/GM_MaterialAssignment_FlowingWater.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_FlowingWater::CreationMethod() {
  return new gmMaterialAssignment_FlowingWater;
}
