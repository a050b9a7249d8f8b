/*
 * Drives the flight camera for gliding: each update moves the anchor towards the robot, places the
 * camera through FollowLook, then adjusts the boost. Blur and field of view use the same eased
 * boost as the offset, so a change in boost shows from the next update.
 */
#include "game/render/cameras/GM_GlideCameraScript.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

#include <algorithm>

void gmGlideCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode* node) {
  gmFlightCameraScript::SetTarget(creature, node);
  m_boost = 0.0f;
  m_follow = 0.0f;
  // FollowLook uses the focus as its pivot on the first update, so it has to start near the
  // creature.
  if (creature != nullptr) m_focusPoint = creature->GetPosition() + mlVector3D(0.0f, 0.0f, 2.0f);
}

void gmGlideCameraScript::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  gmMorphonCreature* robot = m_targetRobot;
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*robot);
  const gmMorphonData& data = robot->GetMorphonData();
  m_follow = std::min(1.0f, m_follow + c_followPerSecond * dt);
  // After one second m_follow is 0.5 and each update closes half the remaining gap; at 1 the
  // anchor sits on the robot. Activation skips the catching up.
  m_anchor = mlInterpolate(m_justActivated ? 1.0f : m_follow, m_anchor, robot->GetPosition());
  const float s = gmCameraScriptUtil::SmoothStep(m_boost);
  const bool invert = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis);
  FollowLook(dt, *robot, invert, character.m_glideCameraOffset * (1.0f - c_boostPullIn * s), c_focusDistance);
  if (gmCameraScriptUtil::WorldTimeScale() <= 0.5f || data.dashTimer > 0.0f) {
    // Rises by a fifth of the remainder per update (0, 0.2, 0.36), but falls linearly with dt,
    // from 1 to 0 in one second.
    m_boost += 0.2f * (1.0f - m_boost);
  } else {
    m_boost = std::max(0.0f, m_boost - dt);
  }
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  const float f = character.m_cameraFieldOfView;
  m_fieldOfView = f + s * (g_gmBulletTimeFOV - f);
}
