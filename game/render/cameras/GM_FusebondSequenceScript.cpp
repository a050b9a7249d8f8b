/*
 * Swings the camera once around a node. Activation splits the camera's offset from the centre into
 * a start angle and an offset with that angle removed; each update turns the stored offset by the
 * growing angle and adds it to the node's present centre, so the swing follows a moving node.
 */
#include "game/render/cameras/GM_FusebondSequenceScript.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>
#include <cmath>

void gmFusebondSequenceScript::SetTarget(gmCreatureBase* creature, gxSceneNode* node) {
  m_node = node;
  m_robot = gmCameraScriptUtil::AsRobot(creature);
}

void gmFusebondSequenceScript::DoUpdate(float, const mlVector3D& cameraPosition, const mlVector3D&, float) {
  const mlTransform* transform = m_node != nullptr ? m_node->GetLocalToParentTransform() : nullptr;
  // Without a node or transform the swing is centred on (0, 0, 4.5).
  const mlVector3D centre =
      (transform != nullptr ? transform->GetTranslation() : mlVector3DZero) + mlVector3D(0.0f, 0.0f, c_centreLift);
  m_clipOrigin = centre;
  m_focusPoint = centre;
  if (m_justActivated) {
    m_elapsed = 0.0f;
    const mlVector3D d = cameraPosition - centre;
    m_startAngle = std::atan2(d.y, d.x);
    // For d = (0, 10, 3) the start angle is a quarter turn and the stored offset is (10, 0, 3):
    // distance and height survive, the direction is kept apart.
    m_orbitOffset = gmCameraScriptUtil::RotationZ(-m_startAngle).TransformVector(d);
  }
  // The swing keeps the camera clock, the clock of the weight tweens.
  m_elapsed = std::min(m_elapsed + CameraClockStep(), c_duration);
  const float s = std::min(1.0f, gmCameraScriptUtil::SmoothStep(m_elapsed / c_duration));
  // The clock stops at c_duration, where s is 1 and the full turn brings the camera back to its
  // start angle.
  const float angle = mlAngleNormalise(m_startAngle + mlTwoPi * s);
  m_position = centre + gmCameraScriptUtil::RotationZ(angle).TransformVector(m_orbitOffset);
  static const gmMetaGameHeliantStaticData defaults;
  const float f = (m_robot != nullptr ? gmCameraScriptUtil::CharacterOf(*m_robot) : defaults).m_cameraFieldOfView;
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  // From a character's 70 degrees towards 90, s = 0.5 gives 80.
  m_fieldOfView = f + s * (g_gmBulletTimeFOV - f);
}
