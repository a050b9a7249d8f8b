/*
 * Watches a creature from a standing point. Setting a target and each update both look up the
 * closest camera region and take its camera position; when none is found, m_position stays as it
 * was. Without a target the last shot is held.
 */
#include "game/render/cameras/GM_FixedLookatCameraScript.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/render/cameras/GM_CameraRegion.h"
#include "game/render/cameras/GM_CameraRegionManager.h"

void gmFixedLookatCameraScript::PlaceInRegion(const mlVector3D& at) {
  const gmCameraRegionManager* regions = gmCameraRegionManager::GetInstance();
  const gmCameraRegion* region = regions != nullptr ? regions->GetClosest(at) : nullptr;
  if (region != nullptr) m_position = region->m_cameraPosition;
}

void gmFixedLookatCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_target = creature;
  if (m_target == nullptr) return;
  const mlVector3D at = m_target->GetPosition();
  PlaceInRegion(at);
  m_focusPoint = at + m_focusOffset;
  m_clipOrigin = m_focusPoint;
}

void gmFixedLookatCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (m_target == nullptr) return;
  const mlVector3D at = m_target->GetPosition();
  PlaceInRegion(at);
  // Must come before the focus moves: if the focus goes from x = 10 to x = 12, the clip origin is
  // 10.
  m_clipOrigin = m_focusPoint;
  m_focusPoint = at + m_focusOffset;
}
