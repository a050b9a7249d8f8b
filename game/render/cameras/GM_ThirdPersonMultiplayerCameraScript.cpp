/*
 * Collects robots over successive SetTarget calls, while the update does nothing.
 */
#include "game/render/cameras/GM_ThirdPersonMultiplayerCameraScript.h"

#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

void gmThirdPersonMultiplayerCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {}

void gmThirdPersonMultiplayerCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  // Nothing compares the two, so the same robot given twice fills both places.
  if (m_firstRobot == nullptr) {
    m_firstRobot = gmCameraScriptUtil::AsRobot(creature);
  } else if (m_secondRobot == nullptr) {
    m_secondRobot = gmCameraScriptUtil::AsRobot(creature);
  }
}
