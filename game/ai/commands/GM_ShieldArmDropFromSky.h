// The shield-arm soldier's drop in ball form: let go by its carrier (or placed in the sky), the ball flies
// straight on at 15 forward plus, from a drop ship that passes on its momentum, the ship's velocity; after
// 0.75 s it falls, bounces off the ground (a quarter of the speed into the ground comes back, the ball turning
// half way towards its new way along the ground) and rolls, spinning by the distance it covers. The third
// bounce, a bounce that leaves almost no upward speed, or 4 s of flight end it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_DropCommand.h"
#include "game/ai/commands/GM_ShieldArmBallStaticData.h"

class gmShieldArmDropFromSky : public gmDropCommand {
 public:
  static constexpr float c_launchSpeed = 15.0f;
  static constexpr float c_straightFlight = 0.75f;
  static constexpr float c_gravity = 29.4f;
  static constexpr float c_bounceFactor = 1.25f;
  static constexpr float c_restingSpeed = 0.1f;
  static constexpr int c_lastBounce = 3;
  static constexpr float c_longestFlight = 4.0f;

  gmShieldArmDropFromSky(gmActorSimple* actor, const gmShieldArmDropFromSkyStaticData* data);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  // Fatal for a body without an animation mixer.
  bool Start() override;
  void Stop() override { SnapStop(); }
  // The point on the ground below the body.
  mlVector3D GetFinalPosition() override;

  const mlVector3D& GetVelocity() const { return m_velocity; }
  float GetFlightTime() const { return m_flightTimer; }
  int GetBounceCount() const { return m_bounceCount; }
  float GetRollAngle() const { return m_rollAngle; }
  const mlQuaternion& GetBallOrientation() const { return m_orientation; }

 private:
  // The ship's velocity when the body's parent is a drop ship passing on its momentum; zero otherwise.
  mlVector3D CarrierVelocity() const;
  void PlaceBody();
  void Bounce(float height);

  const gmShieldArmDropFromSkyStaticData* m_data;
  bool m_active = false;
  float m_rollAngle = 0.0f;
  float m_flightTimer = 0.0f;
  mlVector3D m_velocity = mlVector3DZero;
  mlVector3D m_position = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  float m_rollRate = 0.0f;
  int m_bounceCount = 0;
};
