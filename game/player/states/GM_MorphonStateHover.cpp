#include "game/player/states/GM_MorphonStateHover.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStateHover::gmMorphonStateHover(gmMorphonData* data) : gmMorphonStateAim(c_name, data) {
  m_allowedGizmites = 0x0000FFFFFFFFFFFFull;
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_pose, true, true, 1.0f, 1, 1.0f);
}

void gmMorphonStateHover::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.SetCameraScript(c_camera, 2.0f);
  host.FadeInAnimation(c_pose, 0.3f);
  host.SetAnimationPlayback(c_pose, 0.0f, false);
  data.aimMode = 1;
  data.readyStance = true;
  data.aimEnabled = true;
}

void gmMorphonStateHover::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.SetAnimationPlayback(c_pose, 1.0f, false);
  host.FadeOutAnimation(c_pose);
}

void gmMorphonStateHover::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  // 1.
  AimUpdate(data, dt);
  // 2. The held pose slides back toward the arc's first frame.
  host.SetAnimationPercent(c_pose, 0.5f * host.GetAnimationPercent(c_pose));
  // 3. - 5. The vertical speed dies away; the horizontal closes on the stick's target a fifth a frame.
  mlVector3D v = data.localVelocity;
  v.z *= c_verticalFactor;
  const float speed = Character(data).m_maxRunSpeed * data.moveStick.Magnitude();
  const mlVector3D target(data.moveDirection.x * speed, data.moveDirection.y * speed, v.z);
  data.SetLocalVelocity(mlInterpolate(c_driftFactor, v, target));
  // 6. The landing sweep: a sphere whose lowest point starts at the robot's feet.
  const mlVector3D start = host.GetPosition() + mlVector3D(0.0f, 0.0f, c_sweepLift);
  const mlVector3D end = start + data.localVelocity * dt;
  plCollisionResult hit;
  if (plCollisionScene::GetIntersection(hit, start, end, c_sweepRadius, c_sweepSceneTypes)) {
    // 7. Flat enough: landed; steeper: hovering on.
    if (hit.normal.z >= c_flatEnough) {
      data.FlattenLocalVelocity();
      host.HookAt("JumpLandAt", host.GetPosition());
      ChangeState(data, c_stateRun);
    }
    return;
  }
  // 8. Right on the ground and sinking, however slowly.
  if (host.GroundImmediatelyUnder() && data.localVelocity.z < 0.0f) {
    host.HookAt("JumpLandAt", host.GetPosition());
    ChangeState(data, c_stateRun);
  }
}
