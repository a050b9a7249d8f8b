/*
 * Creates the translucent-water rule, handed out as a pointer to the base class.
 */
#include "game/render/GM_MaterialAssignment_TranslucentWater.h"

#include "files/data/DB_Util.h"
#include "graphics/scene/GX_MeshSurface.h"

gmMaterialAssignment* gmMaterialAssignment_TranslucentWater::CreationMethod() {
  return new gmMaterialAssignment_TranslucentWater;
}
