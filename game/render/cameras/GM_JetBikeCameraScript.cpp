/*
 * Lets the vehicle camera take the target, then overrides its offsets and field of view with the
 * character's jet-bike values. The base call must come first, or its own setup could overwrite
 * them; without a player robot its settings stand.
 */
#include "game/render/cameras/GM_JetBikeCameraScript.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

void gmJetBikeCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode* node) {
  gmVehicleCameraScript::SetTarget(creature, node);
  gmMorphonCreature* robot = gmCameraScriptUtil::AsRobot(m_target);
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*robot);
  m_cameraOffset = character.m_jetBikeCameraOffset;
  m_focusOffset = character.m_jetBikeCameraFocusOffset;
  m_vehicleFieldOfView = character.m_jetBikeCameraFieldOfView;
  m_fieldOfView = m_vehicleFieldOfView;
}
