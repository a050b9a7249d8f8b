/*
 * Computes the view afresh on each update from the robot's aim, with no smoothing or state of its
 * own beyond the target. It shares the distance curve of the standard third-person camera.
 * SetTarget supplies a starting view, and DoUpdate needs a player robot from it.
 */
#include "game/render/cameras/GM_TransformToVehicleCameraScript.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

#include <algorithm>

gmTransformToVehicleCameraScript::gmTransformToVehicleCameraScript() {
  m_fieldOfView = 55.0f;
}

void gmTransformToVehicleCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = gmCameraScriptUtil::AsRobot(creature);
  m_position = gmCameraScriptUtil::View0CameraPosition();
  m_clipOrigin = m_position;
  // Without a robot, the view's current camera position stands as the output.
  if (m_targetRobot == nullptr) return;
  const mlVector3D behind =
      m_targetRobot->GetPosition() + m_targetRobot->GetOrientation().TransformVector(mlVector3D(-5.0f, 0.0f, 3.0f));
  m_position = behind;
  m_clipOrigin = behind;
  m_focusPoint = m_targetRobot->GetPlayersTargetPosition();
  m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmTransformToVehicleCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  gmMorphonCreature* robot = m_targetRobot;
  if (m_targetCreature == nullptr || robot == nullptr) return;
  const gmMorphonData& data = robot->GetMorphonData();
  const mlVector3D p = m_targetCreature->GetPosition();
  const mlVector3D r = robot->GetPosition();
  const mlVector3D aim = robot->GetPlayersLocalTargetPosition();
  const float distance = GetThirdPersonCameraDistance(robot);
  mlVector3D direction = r - aim;
  direction.NormaliseSafe();
  // The lift of one scaled unit is added before upOrientation is applied, so it follows the
  // robot's up direction rather than the world's.
  const mlVector3D offset = direction * (distance * data.scaleFactor) + mlVector3D(0.0f, 0.0f, data.scaleFactor);
  m_position = p + data.upOrientation.TransformVector(offset) -
               data.upVector * std::min(c_maximumDrop, robot->HeightAboveGround());
  // The focus holds still during a fade-out, though the position goes on following.
  if (!IsFadingOut()) m_focusPoint = robot->GetPlayersTargetPosition();
  m_upVector = data.upVector;
  // The clip origin sits three quarters of the way up the character: 3 above the position for a
  // height of 4.
  m_clipOrigin = p + data.upOrientation.TransformVector(
                         mlVector3D(0.0f, 0.0f, 0.75f * gmCameraScriptUtil::CharacterOf(*robot).m_height));
}
