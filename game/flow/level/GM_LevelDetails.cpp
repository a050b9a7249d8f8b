/*
 * Adds and removes the level's significant node names in the scene name registry; both walk the
 * same list, which must not change between the two calls.
 */
#include "game/flow/level/GM_LevelDetails.h"

#include "graphics/scene/GX_NameRegistry.h"

void gmLevelDetails::RegisterSignificantNodeNames() const {
  for (const qorString& name : m_significantNodeNames)
    gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, name.c_str());
}

void gmLevelDetails::UnregisterSignificantNodeNames() const {
  for (const qorString& name : m_significantNodeNames)
    gxNameRegistry::UnregisterName(gxNameRegistry::kCategorySceneNode, name.c_str());
}
