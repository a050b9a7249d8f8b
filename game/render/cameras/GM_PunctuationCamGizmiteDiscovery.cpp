/*
 * Turns the view once around a creature, with black fades at both ends. Activation settles the
 * target, the first update fixes the centre and the starting direction, and later updates only add
 * to the turn. The creature can therefore move away without the camera following it.
 */
#include "game/render/cameras/GM_PunctuationCamGizmiteDiscovery.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

gmPunctuationCamGizmiteDiscovery::gmPunctuationCamGizmiteDiscovery()
    : gmPunctuationCam(c_flagFadeIn | c_flagFadeOut | c_flagLetterbox, c_defaultDuration) {}

void gmPunctuationCamGizmiteDiscovery::SetActive(bool active) {
  gmPunctuationCam::SetActive(active);
  if (!active) return;
  BlackBeforeFadeIn();
  if (m_target == nullptr) m_target = gmPlayerManager::GetPlayerCreature(0);
}

void gmPunctuationCamGizmiteDiscovery::SetFinished() {
  // The skip time is the 7 s duration less the 0.8 s fade, so just the fade out is left to run.
  FinishOrSkipTo(c_skipTo);
}

void gmPunctuationCamGizmiteDiscovery::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  StartSteps();
  if (m_target == nullptr) return;
  if (m_justActivated) {
    m_centre = m_target->GetPosition() + mlVector3D(0.0f, 0.0f, 5.0f);
    // The frame of the target's body: the robot's stands; another's is its actor's (its own without one).
    const gmActorBase* actor = m_target->GetActor();
    m_spinOrientation = actor != nullptr ? actor->GetOrientation() : m_target->GetOrientation();
    m_elapsed = 0.0f;
    m_fadingOut = false;
  }
  // Each update adds its own share of the turn: with 7 s and a dt of 1/30 s, about 1.7 degrees.
  m_spinOrientation = gmCameraScriptUtil::RotationZ(dt * mlTwoPi / m_duration) * m_spinOrientation;
  mlVector3D d = m_spinOrientation.TransformVector(mlVector3D(-1.0f, 0.0f, 0.0f));
  // The vector is not normalised again, so a tilted body frame brings the camera closer than 4
  // units.
  d.z = 0.0f;
  m_position = m_centre - d * 4.0f;
  // Written anew on each update that has a target, so a value from SetOffsetFromTarget does not
  // last.
  m_offsetFromTarget = d * 8.0f;
  m_offsetFromTarget.z = m_target->IsOfCreatureType(c_bossTypes) ? c_bossOffsetHeight : c_offsetHeight;
  m_focusPoint = m_centre - mlVector3D(0.0f, 0.0f, 3.0f);
  m_fieldOfView = 90.0f;
  UpdateElapsedTime(dt);
}
