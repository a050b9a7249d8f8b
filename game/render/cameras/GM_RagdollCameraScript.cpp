/*
 * Follows a limp body by correcting the camera's present position rather than placing it afresh.
 * Each update eases the focus towards the ragdoll's centre, then either limits distance and height
 * or, when dying, runs the death camera. StartOnRagdoll must come first after activation, since
 * both paths build on the state it resets. The two helpers for the start and the death camera are
 * shared with derived scripts, which pass their own heights and rate.
 */
#include "game/render/cameras/GM_RagdollCameraScript.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

#include <algorithm>

namespace gmRagdollCameraScriptImpl {

// Out of energy by the mission's status, or by the character's energy level.
bool Dying() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode == nullptr) return false;
  return episode->GetMissionStatus() == gmMetaGameEpisodeData::c_statusOutOfEnergy ||
         episode->GetHeliantData()->GetVitrionLevel() <= 0.0f;
}

// v without its part along `up`.
mlVector3D Across(const mlVector3D& v, const mlVector3D& up) {
  // Holds only for an `up` of unit length: (3, 4, 5) with up (0, 0, 1) gives (3, 4, 0).
  return v - up * (v * up);
}

}  // namespace gmRagdollCameraScriptImpl

gmRagdollCameraScript::gmRagdollCameraScript() {
  m_fieldOfView = 70.0f;
}

void gmRagdollCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = gmCameraScriptUtil::AsRobot(creature);
  m_position = gmCameraScriptUtil::View0CameraPosition();
  if (creature != nullptr) {
    m_focusPoint = creature->GetPosition();
    m_clipOrigin = m_focusPoint;
  }
  // The character's own field of view replaces the constructor's 70, which stays when there is no
  // robot.
  if (m_targetRobot != nullptr) m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmRagdollCameraScript::DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion&, float) {
  using namespace gmRagdollCameraScriptImpl;
  if (IsFadingOut() || m_weight <= 0.0f || !m_active || m_targetRobot == nullptr) return;
  const gmMorphonCreature& robot = *m_targetRobot;
  const bool dying = Dying();
  const mlVector3D centre = gmCameraScriptUtil::RagdollCentre(robot);
  // This sets the focus on the body at once; otherwise the easing below would sweep in from the
  // old focus.
  if (m_justActivated) StartOnRagdoll(centre, cameraPosition);
  // While the robot gets up, the last pose is held.
  if (robot.RagdollRecovering()) return;
  const mlVector3D up = robot.GetMorphonData().upVector;
  // A fixed share per update, whatever dt is: a focus 10 units off is 6 off after one update and
  // 3.6 after two.
  m_focusPoint = mlInterpolate(0.4f, m_focusPoint, centre);
  m_clipOrigin = m_focusPoint;
  m_upVector = up;
  if (dying) {
    UpdateDeathCamera(dt, robot, up, cameraPosition, c_deathLowHeight, c_deathRise, c_circleRate);
  } else {
    const mlVector3D v = Across(cameraPosition - m_focusPoint, up);
    const float length = v.Magnitude();
    mlVector3D desired = cameraPosition;
    mlVector3D unit = v;
    // A camera straight above the focus has no direction across `up`, so it stays where it is.
    if (unit.NormaliseSafe()) {
      if (length > c_farthest) desired = m_focusPoint + unit * c_farthest;
      if (length < c_nearest) desired = m_focusPoint + unit * c_nearest;
    }
    // Both limits put the goal level with the focus, so the height has to be restored below. From
    // 20 across and 8 up, the goal is 15 across and 0 up; halfway is 17.5 across and 4 up, which
    // is then lifted to 5.
    m_position = mlInterpolate(0.5f, cameraPosition, desired);
    const float h = (m_position - m_focusPoint) * up;
    if (h < c_leastHeight) m_position += up * (c_leastHeight - h);
  }
  if (robot.GetMorphonData().planetaryGravity) gmCameraScriptUtil::PlanetClamp(m_position);
}

void gmRagdollCameraScript::StartOnRagdoll(const mlVector3D& centre, const mlVector3D& cameraPosition) {
  m_deathMode = false;
  m_restTime = 0.0f;
  m_focusPoint = centre;
  m_clipOrigin = centre;
  m_position = cameraPosition;
}

void gmRagdollCameraScript::UpdateDeathCamera(float dt, const gmMorphonCreature& robot, const mlVector3D& up,
                                              const mlVector3D& cameraPosition, float lowHeight, float rise,
                                              float circleRate) {
  m_deathMode = true;
  const bool resting = robot.RagdollStationary();
  if (resting) m_restTime += dt;
  // Rest adds up and is not taken back when the body moves again, so the camera does not sink.
  // After 3 s the smooth step is at one half, giving 5 + 3.5 = 8.5 units with the base's heights.
  m_restTime = std::clamp(m_restTime, 0.0f, c_restForFullHeight);
  const float s = gmCameraScriptUtil::SmoothStep(m_restTime / c_restForFullHeight);
  mlVector3D v = gmRagdollCameraScriptImpl::Across(cameraPosition - m_focusPoint, up);
  v.NormaliseSafe();
  v *= 3.0f;
  // The factor grows from 0 to 1 over the first second of rest, so the circling starts gently.
  if (resting) v = gmCameraScriptUtil::RotationZ(dt * circleRate * std::min(m_restTime, 1.0f)).TransformVector(v);
  const mlVector3D desired = m_focusPoint + v + up * (lowHeight + rise * s);
  // Lifted only after the goal is worked out, so within this update the lift changes where the
  // camera looks and not how high it stands.
  m_clipOrigin += up;
  m_focusPoint += up;
  m_position = mlInterpolate(0.5f, cameraPosition, desired);
}
