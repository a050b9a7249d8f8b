/*
 * Makes the container here, so callers need only gxSceneNode's declaration.
 */
#include "game/environment/GM_WaterHack.h"

#include "game/environment/GM_EcoContainer.h"

gxSceneNode* gmWaterHack_CreateEcoContainer() {
  return new gmEcoContainer;
}
