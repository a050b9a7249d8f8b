/*
 * Rebuilds a robot's eye view from its aim on each update and eases the field of view towards the
 * zoomed value. SetTarget stores the robot that DoUpdate needs; without one the outputs stay as
 * they were.
 */
#include "game/render/cameras/GM_FirstPersonCameraScript.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

#include <cmath>

void gmFirstPersonCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_target = creature;
  m_robot = gmCameraScriptUtil::AsRobot(creature);
  if (m_robot == nullptr) return;
  DoUpdate(0.0f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
  // Set after the update, which would have moved the field of view only part of the way.
  m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_robot).m_cameraFieldOfView;
}

void gmFirstPersonCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (m_target == nullptr || m_robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*m_robot);
  const gmMorphonData& data = m_robot->GetMorphonData();
  const mlVector3D aim = m_robot->Aim();
  const mlQuaternion q = data.upOrientation * gmCameraScriptUtil::RotationZ(aim.z);
  const mlVector3D p = m_target->GetPosition();
  // Only the turn about Z moves the eye; the aim's pitch enters through the focus point below.
  const mlVector3D eye = p + q.TransformVector(mlVector3D(1.0f, 0.0f, character.m_height));
  m_position = eye;
  m_clipOrigin = eye;
  m_upVector = data.upVector;
  m_focusPoint = p + (q * gmCameraScriptUtil::RotationY(aim.y)).TransformVector(mlVector3D(400.0f, 0.0f, 1.0f));
  const float zoom = m_robot->GetZoomFactor();
  // A zoom of 2 halves the angle, 60 degrees to 30, and a zoom of zero or less counts as 1.
  const float target = character.m_cameraFieldOfView / (zoom > 0.0f ? zoom : 1.0f);
  m_motionBlurWeight = g_gmStationaryBlur;
  if (IsActive() && !IsFadingOut() && std::fabs(m_fieldOfView - target) > g_gmZoomThreshold)
    m_motionBlurWeight = g_gmZoomBlur;
  // The step is per update, not per second: a gap of 10 degrees shrinks to 7, then 4.9.
  m_fieldOfView += c_fieldOfViewFollow * (target - m_fieldOfView);
}
