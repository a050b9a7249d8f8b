/*
 * Holds one table of view distances, sized by the scene's detail-level count, in a single instance
 * made by Startup and freed by Shutdown. A repeated Startup keeps the existing table and its
 * values.
 */
#include "game/render/scenes/GM_DetailLevels.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_SceneNode.h"

gmDetailLevels* gmDetailLevels::s_instance = nullptr;

// The table is sized once here, while GetViewDistance checks against the count at call time, so
// the count must not grow during the instance's life.
gmDetailLevels::gmDetailLevels() : m_viewDistances(new ViewDistance[gxSceneNode::GetDetailLevelCount()]) {}

gmDetailLevels::~gmDetailLevels() {
  delete[] m_viewDistances;
}

void gmDetailLevels::Startup() {
  if (s_instance == nullptr) s_instance = new gmDetailLevels;
}

void gmDetailLevels::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

gmDetailLevels::ViewDistance& gmDetailLevels::GetViewDistance(unsigned int level) {
  if (level >= static_cast<unsigned int>(gxSceneNode::GetDetailLevelCount())) {
    qorPlatformOutputDebugString("gmDetailLevels::GetViewDistance: no such detail level\n");
    qorFatalErrorMinimal();
  }
  return m_viewDistances[level];
}

const gmDetailLevels::ViewDistance& gmDetailLevels::GetViewDistance(unsigned int level) const {
  return const_cast<gmDetailLevels*>(this)->GetViewDistance(level);
}
