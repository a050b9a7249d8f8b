/*
 * Holds the camera behind and above the active warp gate, on the robot's side, and blends in
 * stronger blur and another field of view during slow motion or a dash. SetTarget must run first,
 * as it looks up the robot and the gate that DoUpdate needs; without either, DoUpdate leaves
 * everything as it was.
 */
#include "game/render/cameras/GM_WarpOutSequenceScript.h"

#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

#include <algorithm>
#include <cmath>

void gmWarpOutSequenceScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_robot = gmCameraScriptUtil::AsRobot(creature);
  // View 0's camera position stands in when there is no creature to place the camera by.
  m_position = gmCameraScriptUtil::View0CameraPosition();
  m_clipOrigin = m_position;
  if (creature != nullptr) {
    // The offset turns with the creature: unrotated at (10, 0, 0), it puts the camera at (5, 0,
    // 3).
    m_position = creature->GetPosition() + creature->GetOrientation().TransformVector(mlVector3D(-5.0f, 0.0f, 3.0f));
    m_clipOrigin = m_position;
  }
  if (m_robot != nullptr) {
    m_focusPoint = m_robot->GetPlayersTargetPosition();
    m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_robot).m_cameraFieldOfView;
  }
  m_warpGate = gmCreatureWarpGate::s_activeWarpGate;
  m_boost = 0.0f;
}

void gmWarpOutSequenceScript::DoUpdate(float dt, const mlVector3D& cameraPosition, const mlVector3D&, float) {
  if (m_warpGate == nullptr || m_robot == nullptr) return;
  const mlVector3D gate = m_warpGate->GetPosition();
  if (m_justActivated) {
    m_boost = 0.0f;
    // Starting from the camera's present position lets it glide to the gate instead of jumping.
    m_position = cameraPosition;
    m_gateDirection = m_warpGate->GetOrientation().TransformVector(mlVectorX);
    // From the robot's side through the gate, whichever way the gate faces.
    if ((gate - m_robot->GetPosition()) * m_gateDirection < 0.0f) m_gateDirection = m_gateDirection * -1.0f;
    m_heading = std::atan2(m_gateDirection.y, m_gateDirection.x);
  }
  // For a gate direction of (1, 0, 0) the goal is the gate plus (-5, 0, 7) and the focus is the
  // gate plus (-3, 0, 7), so the camera settles looking level towards the gate.
  const mlVector3D desired =
      gate + gmCameraScriptUtil::RotationZ(m_heading).TransformVector(mlVector3D(-5.0f, 0.0f, 7.0f));
  m_position = mlInterpolate(c_follow, m_position, desired);
  m_smoothedPosition = m_position;
  m_focusPoint = gate + mlVector3D(0.0f, 0.0f, 7.0f) - m_gateDirection * 3.0f;
  m_clipOrigin = m_position;
  if (gmCameraScriptUtil::WorldTimeScale() <= 0.5f || m_robot->GetMorphonData().dashTimer > 0.0f) {
    // The boost rises quickly, closing 30 percent of the remaining gap per update, then 51 percent
    // after two. It falls evenly, by 0.5 per unit of dt, and stops at zero.
    m_boost += 0.3f * (c_maxBoost - m_boost);
  } else {
    m_boost = std::max(0.0f, m_boost - 0.5f * dt);
  }
  // At s = 0 the blur and field of view are the normal ones, at s = 1 the bullet-time ones.
  const float s = gmCameraScriptUtil::SmoothStep(m_boost);
  const float f = gmCameraScriptUtil::CharacterOf(*m_robot).m_cameraFieldOfView;
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  m_fieldOfView = f + s * (g_gmBulletTimeFOV - f);
}
