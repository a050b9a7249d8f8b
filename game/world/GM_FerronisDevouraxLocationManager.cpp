#include "game/world/GM_FerronisDevouraxLocationManager.h"

#include "graphics/scene/GX_SceneNodeFactory.h"

#include <typeinfo>

const char* const gmFerronisDevouraxLocationManager::c_className = "gmFerronisDevouraxLocationManager";

void gmFerronisDevouraxLocationManager::RegisterClass() {
  gxSceneNodeFactory::RegisterClass(c_className, typeid(gmFerronisDevouraxLocationManager),
                                    &gxSceneNodeMakerTemplate<gmFerronisDevouraxLocationManager>::CreateInstance);
}
