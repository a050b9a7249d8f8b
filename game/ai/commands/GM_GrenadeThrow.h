// The guerrilla's grenade throw: both hands throw at once. Its throwing animation plays at 1.8 times its speed;
// the hands wind up with a mirrored spin about their X axes (the left one way, the right the other), the rate
// climbing from 0 to its peak of π/2 a frame, spinning at the peak, both weapons firing together (the left
// first) on the first frame past 0.825 of the clip, and running down to rest at 0.95. The body faces its enemy
// throughout, turning about Z only. The command ends as the clip does.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "game/ai/commands/GM_AttackCommand.h"

class anAnimationActorNodeData;
class gmActorWeapon;

class gmGrenadeThrow : public gmAttackCommand {
 public:
  // The throw's animation (-1 until its actor sets it) and the voice as the grenades leave (0 none).
  struct StaticData {
    int animation = -1;
    int voice = 0;
  };
  static constexpr float c_playbackSpeed = 1.8f;
  static constexpr float c_maxRotationRate = 1.5707964f;
  static constexpr float c_windUpFrom = 0.085f;
  static constexpr float c_fullSpinFrom = 0.65f;
  static constexpr float c_releaseAt = 0.825f;
  static constexpr float c_runDownSpan = 0.125f;
  // The wind-up's rate: a quarter of the peak times (c_windUpReach / (c_windUpReach - (p - c_windUpFrom)) - 1).
  static constexpr float c_windUpReach = 0.565f;

  gmGrenadeThrow(gmActorSimple* actor, gmActorWeapon* leftWeapon, gmActorWeapon* rightWeapon,
                 anAnimationActorNodeData* leftHand, anAnimationActorNodeData* rightHand);
  ~gmGrenadeThrow() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override;
  bool Start() override;

  // The spin angle of one frame at play fraction `p` in `phase` (1 wind-up, 2 full spin, 3 run-down).
  static float SpinRate(int phase, float p);

  StaticData& GetStaticData() { return *m_staticData; }
  const StaticData& GetStaticData() const { return *m_staticData; }
  gmActorWeapon* GetLeftWeapon() const { return m_leftWeapon; }
  gmActorWeapon* GetRightWeapon() const { return m_rightWeapon; }
  anAnimationActorNodeData* GetLeftHand() const { return m_leftHand; }
  anAnimationActorNodeData* GetRightHand() const { return m_rightHand; }
  int GetPhase() const { return m_phase; }
  const mlQuaternion& GetLeftSpin() const { return m_leftSpin; }
  const mlQuaternion& GetRightSpin() const { return m_rightSpin; }
  // Throws made (both hands count as one throw), for the mind's reports.
  int GetThrowCount() const { return m_throws; }
  // Tests set a phase to see an unexpected one refused.
  void SetPhase(int phase) { m_phase = phase; }

 private:
  float Fraction() const;
  void SpinStep(float angle);
  void Release();
  void FaceEnemy();

  StaticData* m_staticData;
  gmActorWeapon* m_leftWeapon;
  gmActorWeapon* m_rightWeapon;
  int m_phase = 0;
  bool m_active = false;
  anAnimationActorNodeData* m_leftHand;
  anAnimationActorNodeData* m_rightHand;
  mlQuaternion m_leftSpin = mlQuaternionIdentity;
  mlQuaternion m_rightSpin = mlQuaternionIdentity;
  int m_throws = 0;
};
