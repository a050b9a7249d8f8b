/*
 * Drives the flight camera from an anchor fixed to the robot, with a speed factor that eases the
 * pull-in, blur and field of view. The factor is updated after the camera is placed, so a new
 * speed shows from the next update.
 */
#include "game/render/cameras/GM_JetPackCameraScript.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

#include <algorithm>

void gmJetPackCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode* node) {
  gmFlightCameraScript::SetTarget(creature, node);
  m_speedFactor = 0.0f;
}

void gmJetPackCameraScript::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  gmMorphonCreature* robot = m_targetRobot;
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*robot);
  const gmMorphonData& data = robot->GetMorphonData();
  // FollowLook reads the anchor, so it is set first.
  m_anchor = robot->GetPosition();
  const float s = gmCameraScriptUtil::SmoothStep(m_speedFactor);
  // The jet pack's look does not follow the invert-look option.
  FollowLook(dt, *robot, false, character.m_jetpackCameraOffset * (1.0f - c_speedPullIn * s), c_focusDistance);
  const bool powered = robot->GetCurrentStateIndex() == gmMorphonActor::State_PoweredGlide;
  // A speed of 1900 in powered glide gives a goal of 0.5; speeds outside the range are clamped.
  const float goal = powered ? std::clamp((data.speed - c_slowSpeed) / (c_fastSpeed - c_slowSpeed), 0.0f, 1.0f) : 0.0f;
  // Closes 5% of the gap per update whatever dt is: from 0 towards 0.5, the first step gives
  // 0.025.
  m_speedFactor += c_speedFollow * (goal - m_speedFactor);
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  m_fieldOfView = c_baseFieldOfView + c_speedFieldOfView * s;
}
