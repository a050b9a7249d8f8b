// The motion of the homing missiles. After half a second of launch at its starting speed (easing its nose
// towards the target over the last 0.375 s of it), the missile steers towards its target creature by at most
// the normal turn per frame, accelerating. When the target falls more than 120 degrees behind it, it does not
// simply turn round: it draws one of three manoeuvres, a wide turn one way or the other for 0.7 s, or a short
// straight run and then such a turn, braking while it turns, and then re-acquires its target for a second.
// Its speed stays between three quarters of its starting speed and its maximum once launched; the flight
// ends when the range is used up. Without a (live) target it flies straight.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmCreatureBase;
class gmWeaponLogicAttribute_HomingMissile;

class gmWeaponLogic2_HomingMissile : public gmWeaponLogic2 {
 public:
  enum State : int {
    State_Launch = 0,
    State_Homing = 1,
    State_Manoeuvre = 2,
    State_StraightRun = 3,
    State_Reacquire = 4,
  };
  static constexpr float c_launchTime = 0.5f;
  // The last part of the launch, over which the allowed turn grows from none to the normal turn.
  static constexpr float c_launchTurnTime = 0.375f;
  static constexpr float c_manoeuvreTime = 0.7f;
  static constexpr float c_reacquireTime = 1.0f;
  // A straight run lasts the first time below this travelled distance, else the second.
  static constexpr float c_shortFlightDistance = 80.0f;
  static constexpr float c_earlyStraightRunTime = 0.3f;
  static constexpr float c_lateStraightRunTime = 0.2f;
  // The target is behind when the cosine between the nose and the way to it is below this.
  static constexpr float c_behindCosine = -0.5f;
  // Once launched the missile never flies slower than this share of its starting speed.
  static constexpr float c_minimumSpeedShare = 0.75f;

  // Starting speed, no distance, no target, launch for 0.5 s, no turn.
  void Init() override;
  void Update(float dt) override;
  // Inactive, no speed, distance or target, state homing; the next firing calls Init.
  void Reset() override;
  bool HasVelocity() const override { return true; }
  mlVector3D GetVelocity() const override;
  const gmPathEstimator* GetPathEstimator() const override;

  void SetLogicAttribute(const gmWeaponLogicAttribute_HomingMissile* attribute) { m_attribute = attribute; }
  const gmWeaponLogicAttribute_HomingMissile* GetLogicAttribute() const { return m_attribute; }
  // May be null: the missile then flies straight.
  void SetTarget(gmCreatureBase* target) { m_target = target; }
  gmCreatureBase* GetTarget() const { return m_target; }

  State GetState() const { return m_state; }
  float GetTimer() const { return m_timer; }
  float GetSpeed() const { return m_speed; }
  float GetDistance() const { return m_distance; }
  const mlQuaternion& GetTurnRotation() const { return m_turn; }

 private:
  enum SpeedMode { Speed_None, Speed_Accelerate, Speed_Decelerate };

  bool TargetAlive() const;
  // The unit way from the missile to the target's aim point.
  mlVector3D DesiredDirection() const;
  // Turns the nose towards the target by at most `angle`.
  void Steer(float angle);
  // 0, 1 or 2 from the shared random generator.
  static int RandomChoice();
  // The turn rotation about `axis` by `angle` (the identity for an axis of no length).
  void SetTurn(const mlVector3D& axis, float angle);

  mlQuaternion m_turn = mlQuaternionIdentity;
  gmCreatureBase* m_target = nullptr;
  float m_speed = 0.0f;
  float m_distance = 0.0f;
  float m_timer = 0.0f;
  State m_state = State_Homing;
  const gmWeaponLogicAttribute_HomingMissile* m_attribute = nullptr;
};
