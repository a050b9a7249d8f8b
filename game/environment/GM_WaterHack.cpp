#include "game/environment/GM_WaterHack.h"

#include "graphics/scene/GX_SceneNode.h"

gxSceneNode* gmWaterHack_CreateEcoContainer() {
  return new gxSceneNode;
}
