/*
 * Lines the camera up with a boss and the player's robot, the robot in between. SetTarget records
 * the boss and fetches the robot itself, and without either DoUpdate does nothing. In flight the
 * position is computed afresh on each update with no easing. The start and the dying case go
 * through the base's helpers, and landing passes control to another camera script.
 */
#include "game/render/cameras/GM_ReverseRagdollCameraScript.h"

#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

#include <algorithm>

void gmReverseRagdollCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = creature != nullptr ? gmPlayerManager::GetPlayerCreature(0) : nullptr;
  m_position = gmCameraScriptUtil::View0CameraPosition();
  if (m_targetRobot != nullptr) {
    m_clipOrigin = m_targetRobot->GetPosition();
    m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
  }
  if (creature != nullptr) m_focusPoint = creature->GetPosition();
}

void gmReverseRagdollCameraScript::DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion&, float) {
  if (m_targetRobot == nullptr || m_targetCreature == nullptr) return;
  gmMorphonCreature& robot = *m_targetRobot;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Only the mission's status counts here; the base script also looks at the energy level.
  const bool dying = episode != nullptr && episode->GetMissionStatus() == gmMetaGameEpisodeData::c_statusOutOfEnergy;
  const mlVector3D centre = gmCameraScriptUtil::RagdollCentre(robot);
  if (m_justActivated) StartOnRagdoll(centre, cameraPosition);
  if (robot.RagdollRecovering()) return;
  const mlVector3D up = robot.GetMorphonData().upVector;
  const mlVector3D boss = m_targetCreature->GetPosition();
  // The focus is the boss in the dying case too, so UpdateDeathCamera measures its 3 units and its
  // height from the boss, not from the body.
  m_focusPoint = boss;
  m_clipOrigin = centre;
  m_upVector = up;
  if (dying) {
    // These names resolve to this class's constants, which hide the base's; the helper could not
    // see them, hence the parameters.
    UpdateDeathCamera(dt, robot, up, cameraPosition, c_deathLowHeight, c_deathRise, c_circleRate);
    return;
  }
  const mlVector3D at = robot.GetPosition();
  mlVector3D away = at - boss;
  away.NormaliseSafe();
  // With the boss at the origin and the robot at (10, 0, 0), the camera stands at (24, 0, 3).
  mlVector3D desired = at + away * c_behind + mlVector3D(0.0f, 0.0f, c_lift);
  float ground = 0.0f;
  const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  // Landing is tested only when the camera's own point is under 5 units from the ground; without a
  // ground height there is neither a lift nor a hand-over.
  if (collision != nullptr && collision->GetGroundHeightAtPoint(ground, desired) &&
      desired.z < ground + c_aboveGround) {
    desired.z = ground + c_aboveGround;
    // Down: the ragdoll camera takes over at once.
    if (robot.HeightAboveGround() < c_landed) robot.SetCameraScript(c_handOverCamera, 0.0f);
  }
  m_position = desired;
}
