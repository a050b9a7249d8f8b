// Fires `shotCount` volleys per start, each one firing animation long, all weapons together at the release
// instant of the animation (after a charge when there is one), and ends itself. A hit while waiting for the
// release interrupts the volley: the hit reaction plays, then the volley is tried again.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_AttackSimpleGunSetup.h"

class gmAnimationTimeTrigger;

class gmAttackSimpleGun : public gmAttackCommand {
 public:
  using Mode = void (gmAttackSimpleGun::*)(float dt);

  explicit gmAttackSimpleGun(gmActorSimple* actor);
  ~gmAttackSimpleGun() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode != &gmAttackSimpleGun::Mode_Null; }
  bool IsMoving() override { return false; }
  // Makes the release trigger in the firing animation (fatal when it cannot be made).
  void Initialise() override;
  // False while active.
  bool Start() override;
  virtual void Stop() {}

  gmAttackSimpleGunSetup* GetSetup() const { return m_setup; }
  int GetShotsLeft() const { return m_shotsLeft; }
  Mode GetMode() const { return m_mode; }

  void Mode_Null(float dt);
  void Mode_ShootLoop(float dt);
  void Mode_AwaitWeaponReadyToFire(float dt);
  void Mode_StartChargeUp(float dt);
  void Mode_AwaitChargeUp(float dt);
  void Mode_AwaitReleaseTrigger(float dt);
  void Mode_AwaitAnimationFinished(float dt);
  void Mode_HitReaction(float dt);

 private:
  // Starts the hit reaction when one is due; true when it did.
  bool HitReactionCheck();
  void HoldFireAnimation(bool hold);

  gmAttackSimpleGunSetup* m_setup;
  gmAnimationTimeTrigger* m_fireTrigger = nullptr;
  float m_chargeTimer = 0.0f;
  int m_shotsLeft = 0;
  Mode m_mode = nullptr;
  mlVector3D m_fireOffset = mlVector3DZero;
  bool m_recoveryStarted = false;
};
