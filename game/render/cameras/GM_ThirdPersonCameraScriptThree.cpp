/*
 * Rebuilds the view on each update from the robot's aim and its character's tuning. The aim's
 * pitch selects a pivot and a distance; DoUpdate sets the camera back from the pivot by that
 * distance, away from the aim point, then lowers it by the ground hold. A boost carried between
 * updates shapes the distance, motion blur and field of view. SetTarget must supply a robot first,
 * or DoUpdate changes nothing.
 */
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

#include <algorithm>
#include <cmath>

namespace gmThirdPersonCameraScriptThreeImpl {

// The character's tuning record; the construction defaults without the meta game's data.
const gmMetaGameHeliantStaticData& CharacterOf(const gmMorphonCreature& robot) {
  // Static, so the reference returned below stays valid after the call.
  static const gmMetaGameHeliantStaticData defaults;
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* record =
      data != nullptr ? data->GetHeliantStaticData(robot.GetMorphonData().characterIndex) : nullptr;
  return record != nullptr ? *record : defaults;
}

// 0 looking straight up, 1 straight down; not clamped.
float AimParameter(const gmMorphonCreature& robot) {
  // A pitch of -pi/2 gives 0, a level aim 0.5 and pi/2 gives 1.
  return 0.5f + robot.Aim().y / mlPi;
}

// The factor the world's time step is scaled by.
float WorldTimeScale() {
  const gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetSimulationTimeScale() : 1.0f;
}

}  // namespace gmThirdPersonCameraScriptThreeImpl

float GetThirdPersonCameraDistance(gmMorphonCreature* robot) {
  using namespace gmThirdPersonCameraScriptThreeImpl;
  const gmMetaGameHeliantStaticData& c = CharacterOf(*robot);
  // The looking-down value fills the last two control points, which weights the curve towards it:
  // a level aim (0.5) blends 1/8 of up, 3/8 of forward and 1/2 of down, not the forward value
  // alone.
  const utCubicBezierData curve(mlVector3D(c.m_cameraDistanceLookingUp, 0.0f, 0.0f),
                                mlVector3D(c.m_cameraDistanceLookingForward, 0.0f, 0.0f),
                                mlVector3D(c.m_cameraDistanceLookingDown, 0.0f, 0.0f),
                                mlVector3D(c.m_cameraDistanceLookingDown, 0.0f, 0.0f));
  return curve.GetPoint(AimParameter(*robot)).x;
}

mlVector3D GetThirdPersonCameraPivotPoint(gmMorphonCreature* robot) {
  using namespace gmThirdPersonCameraScriptThreeImpl;
  const gmMetaGameHeliantStaticData& c = CharacterOf(*robot);
  const utCubicBezierData curve(c.m_cameraPivotLookingUp, c.m_cameraPivotLookingForward, c.m_cameraPivotLookingDown,
                                c.m_cameraPivotLookingDown);
  const mlVector3D local = curve.GetPoint(AimParameter(*robot));
  // The pitch has already chosen the point on the curve, so the yaw alone turns it here;
  // upOrientation then carries it into the world.
  const float yaw = robot->Aim().z;
  const float cosine = std::cos(yaw);
  const float sine = std::sin(yaw);
  const mlVector3D turned(local.x * cosine - local.y * sine, local.x * sine + local.y * cosine, local.z);
  return robot->GetPosition() + robot->GetMorphonData().upOrientation.TransformVector(turned);
}

mlVector3D gmRadialInterpolate(float t, mlVector3D centre, mlVector3D from, mlVector3D to) {
  mlVector3D a = from - centre;
  mlVector3D b = to - centre;
  // The height must be taken before the z components are cleared, which leaves the angle and
  // radius purely horizontal. Halfway from (2, 0) to (0, 4) about the origin, the angle is 45
  // degrees and the radius 3, so the path bends round the centre instead of cutting across.
  const float height = from.z + t * (to.z - from.z);
  a.z = 0.0f;
  b.z = 0.0f;
  const float ra = a.Magnitude();
  const float rb = b.Magnitude();
  a.NormaliseSafe();
  b.NormaliseSafe();
  const float angle = mlAngleInterpolate(t, std::atan2(a.y, a.x), std::atan2(b.y, b.x));
  const float radius = ra + t * (rb - ra);
  mlVector3D result = centre + mlVector3D(std::cos(angle), std::sin(angle), 0.0f) * radius;
  result.z = height;
  return result;
}

mlVector3D gmLargeDeltaRadialInterpolate(float t, mlVector3D centre, mlVector3D from, mlVector3D to) {
  // The limit is compared squared: 0.25 is a distance of 0.5.
  if ((to - from).MagnitudeSquared() <= 0.25f) return mlInterpolate(t, from, to);
  return gmRadialInterpolate(t, centre, from, to);
}

gmThirdPersonCameraScriptThree::gmThirdPersonCameraScriptThree() {
  m_fieldOfView = 70.0f;
}

void gmThirdPersonCameraScriptThree::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  // Only the player's robot has an aim to follow: any other creature leaves the script without one.
  m_targetRobot = dynamic_cast<gmMorphonCreature*>(creature);
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  const mlVector3D cameraAt = view != nullptr ? view->GetCamera()->GetWorldPosition() : mlVector3DZero;
  m_position = cameraAt;
  m_clipOrigin = cameraAt;
  if (m_targetRobot == nullptr) return;
  // Replaces the view camera's position with a start 5 behind and 3 above in the robot's own
  // frame, so the outputs are usable before the first update.
  const mlVector3D behind =
      m_targetRobot->GetPosition() + m_targetRobot->GetOrientation().TransformVector(mlVector3D(-5.0f, 0.0f, 3.0f));
  m_position = behind;
  m_clipOrigin = behind;
  m_focusPoint = m_targetRobot->GetPlayersTargetPosition();
  m_fieldOfView = gmThirdPersonCameraScriptThreeImpl::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmThirdPersonCameraScriptThree::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  using namespace gmThirdPersonCameraScriptThreeImpl;
  gmMorphonCreature* robot = m_targetRobot;
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = CharacterOf(*robot);
  const gmMorphonData& data = robot->GetMorphonData();
  const mlVector3D pivot = GetThirdPersonCameraPivotPoint(robot);
  const float distance = GetThirdPersonCameraDistance(robot);
  // Smoothstep of the boost as the previous update left it, so a dash starts to show one update
  // later. At the full boost of 0.7 it gives 1.47 - 0.686 = 0.784, which cuts the distance to
  // about 65%.
  const float s = 3.0f * m_boost * m_boost - 2.0f * m_boost * m_boost * m_boost;
  const bool fadingOut = IsFadingOut();
  // While the script fades out, the aim point and the focus stay frozen, but the camera position
  // still follows the pivot.
  if (!fadingOut) m_aimPoint = robot->GetPlayersLocalTargetPosition();
  mlVector3D direction = pivot - m_aimPoint;
  direction.NormaliseSafe();
  const mlVector3D offset = direction * (distance * (1.0f - c_boostPullIn * s) * data.scaleFactor);
  mlVector3D cameraPoint = pivot + data.upOrientation.TransformVector(offset);
  mlVector3D lookPoint = robot->GetPlayersTargetPosition();
  m_groundHold = data.groundHold;
  // The same drop is taken from the camera and the look point, so the line of sight keeps its
  // direction. At 12 above the ground with a hold of 0.5 the drop is 9 * 0.5 = 4.5.
  const float drop = std::min(c_maxGroundHoldDrop, robot->HeightAboveGround()) * m_groundHold;
  cameraPoint -= data.upVector * drop;
  lookPoint -= data.upVector * drop;
  m_position = cameraPoint;
  if (!fadingOut) m_focusPoint = lookPoint;
  m_upVector = data.upVector;
  m_clipOrigin = pivot;
  if (WorldTimeScale() <= c_slowMotionScale || data.dashTimer > 0.0f) {
    // The rise closes 30% of the remaining gap per update, whatever the time step: 0, 0.21, 0.357,
    // approaching 0.7 without passing it. The fall is timed instead, and takes 1.4 seconds from
    // 0.7 to 0.
    m_boost += c_boostRise * (c_maxBoost - m_boost);
  } else {
    m_boost = std::max(0.0f, m_boost - c_boostFallPerSecond * dt);
  }
  // At full boost s is 0.784, so the blur reaches 1.084, and a character field of view of 70
  // widens to about 85.7, short of the bullet time values.
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  m_fieldOfView = character.m_cameraFieldOfView + s * (g_gmBulletTimeFOV - character.m_cameraFieldOfView);
}
