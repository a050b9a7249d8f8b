// The motion of a flak shell: a straight flight at its starting speed, then a short detonation sequence
// whose state the flak family reads. A contact or the end of the range asks for the detonation (state 0 to
// 1); the shell then spends one frame detonating (1), one detonated (2, the frame of the burst), and lingers
// 2.0 s (5) before its flight is over.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmWeaponLogicAttribute_FlakBurst;

class gmWeaponLogic2_FlakBurst : public gmWeaponLogic2 {
 public:
  enum State {
    State_Flying = 0,
    State_Detonating = 1,
    State_Detonated = 2,
    State_Lingering = 5,
  };
  // How long a detonated shell lingers before its flight is over.
  static constexpr float c_lingerTime = 2.0f;

  // No velocity or distance, flying; the second detonation time from the tuning.
  void Init() override;
  void Update(float dt) override;
  void Reset() override { m_active = false; }

  // Along the forward axis at the tuning's starting speed; called once the shell is placed.
  void AdjustVelocity();
  // A contact asks a flying shell to detonate; a shell already detonating or lingering keeps its state.
  void DetonateByCollision();

  void SetLogicAttribute(const gmWeaponLogicAttribute_FlakBurst* attribute) { m_attribute = attribute; }
  const gmWeaponLogicAttribute_FlakBurst* GetLogicAttribute() const { return m_attribute; }
  int GetState() const { return m_state; }
  // The velocity the shell flies with (the motion answers no velocity to the projectile warnings).
  const mlVector3D& GetFlightVelocity() const { return m_velocity; }
  float GetDistance() const { return m_distance; }
  float GetSecondDetonationTime() const { return m_secondDetonationTime; }
  float GetLingerTimeLeft() const { return m_lingerTimer; }

 private:
  mlVector3D m_velocity = mlVector3DZero;
  int m_state = State_Flying;
  float m_distance = 0.0f;
  float m_secondDetonationTime = 0.0f;
  float m_lingerTimer = 0.0f;
  const gmWeaponLogicAttribute_FlakBurst* m_attribute = nullptr;
};
