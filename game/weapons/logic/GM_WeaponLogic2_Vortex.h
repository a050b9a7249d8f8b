// The motion of the vortex cannon's ball: a heavy ball that falls under five times gravity, slides along
// what it meets, climbs steps up to its step height and is pushed back from walls. It keeps its own place,
// which every update copies to the collision helper (the rotation is left alone). The ball never ends its
// flight itself; its family does.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmWeaponLogic2_Vortex : public gmWeaponLogic2 {
 public:
  // The ball's pull: five times gravity.
  static constexpr float c_gravity = 5.0f * -9.8f;
  static constexpr float c_defaultSpeed = 25.0f;
  static constexpr float c_defaultStepHeight = 5.0f;
  // The world geometry the ball meets.
  static constexpr int c_sceneTypes = 0x0f000000;

  // Speed 25 and step height 5, the velocity along the held direction at that speed, active.
  void Init() override;
  void Update(float dt) override { Update_Test(dt); }
  // Ready for the next firing (as after Init), inactive.
  void Reset() override;

  // The launch: the place, the rotation, the aim and the speed; the ball rolls off along the aim at that
  // speed.
  void SetData(const mlVector3D& position, const mlQuaternion& rotation, const mlVector3D& direction, float speed);
  // The stored place, rotation and aim (the vortex projectile places its effect by them).
  void GetData(mlVector3D& position, mlQuaternion& rotation, mlVector3D& direction) const;

  // One step of the ball against the world: fall, and on a contact slide, step up and keep off walls.
  void Update_Test(float dt);

  // The velocity the ball rolls with (the motion answers no velocity to the projectile warnings).
  const mlVector3D& GetRollVelocity() const { return m_velocity; }
  void SetRollVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
  const mlVector3D& GetBallPosition() const { return m_position; }
  float GetSpeed() const { return m_speed; }
  float GetStepHeight() const { return m_stepHeight; }

 private:
  mlVector3D m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
  mlVector3D m_velocity = mlVector3DZero;
  mlVector3D m_position = mlVector3DZero;
  mlQuaternion m_rotation = mlQuaternionIdentity;
  float m_speed = 0.0f;
  float m_stepHeight = 0.0f;
};
