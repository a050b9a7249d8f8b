#include "game/weapons/logic/GM_WeaponLogic2_Vortex.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"

namespace {

// A contact point higher than this above where the ball would go is a wall it must be kept from.
constexpr float c_wallRise = 1.0f;
// How far a wall pushes the ball out along its normal.
constexpr float c_wallClearance = 1.0f;
// A face whose normal rises less than this is a wall rather than ground the ball can roll on.
constexpr float c_wallNormalZ = 0.5f;
// The ball's path starts a hair above its place, so the ground it rests on is met again.
constexpr float c_startLift = 0.01f;

bool Trace(plCollisionResult& result, const mlVector3D& from, const mlVector3D& to) {
  return plCollisionScene::GetIntersection(result, from, to, gmWeaponLogic2_Vortex::c_sceneTypes);
}

}  // namespace

void gmWeaponLogic2_Vortex::Init() {
  m_speed = c_defaultSpeed;
  m_stepHeight = c_defaultStepHeight;
  m_velocity = m_direction * m_speed;
  m_active = true;
}

void gmWeaponLogic2_Vortex::Reset() {
  Init();
  // Ready for the next firing, but no longer rolling.
  m_active = false;
}

void gmWeaponLogic2_Vortex::SetData(const mlVector3D& position, const mlQuaternion& rotation,
                                    const mlVector3D& direction, float speed) {
  m_position = position;
  m_rotation = rotation;
  m_direction = direction;
  m_speed = speed;
  // The shot leaves along this aim at this speed, not along the last shot's at the default speed.
  m_velocity = m_direction * m_speed;
}

void gmWeaponLogic2_Vortex::GetData(mlVector3D& position, mlQuaternion& rotation, mlVector3D& direction) const {
  position = m_position;
  rotation = m_rotation;
  direction = m_direction;
}

void gmWeaponLogic2_Vortex::Update_Test(float dt) {
  m_velocity.z += c_gravity * dt;
  const mlVector3D start = m_position + mlVector3D(0.0f, 0.0f, c_startLift);
  const mlVector3D end = m_position + m_velocity * dt;
  plCollisionResult result;
  if (!Trace(result, start, end)) {
    m_position = end;
  } else {
    const mlVector3D n = result.normal;
    m_velocity = m_velocity - n * (n * m_velocity);
    mlVector3D p = m_position + m_velocity * dt;
    // A step: the surface under the slid place, up to the step height above it.
    const bool stepped = Trace(result, p + mlVector3D(0.0f, 0.0f, m_stepHeight), p);
    if (stepped) p = result.point;
    if (Trace(result, start, p)) {
      const mlVector3D& wallPoint = result.point;
      const mlVector3D& wallNormal = result.normal;
      if (wallPoint.z - p.z > c_wallRise) {
        p = wallPoint + wallNormal * c_wallClearance;
      } else if (!stepped && wallNormal.z < c_wallNormalZ) {
        // A wall met low down with nothing to step onto beyond it: the ball stays in front of it and slides
        // along it rather than rolling through.
        p = wallPoint + wallNormal * c_wallClearance;
        m_velocity = m_velocity - wallNormal * (wallNormal * m_velocity);
      }
    }
    m_position = p;
  }
  SetPosition(m_position);
}
