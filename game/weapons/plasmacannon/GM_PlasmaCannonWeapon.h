// The plasma cannon: pulling the trigger charges it (a muzzle glow and a charge-up sound); releasing it shoots
// a plasma beam that grows from the muzzle along the gun's aim and follows the gun until it strikes something;
// half a second after the beam ends the cannon is ready again. Ready, charging, firing, recovering.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/managers/GM_FireEffectBlock.h"
#include "sound/game/GM_SoundID.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmPlasmaCannonProjectile;

class gmPlasmaCannonWeapon : public gmWeaponBase2 {
 public:
  using MuzzleBlock = gmFireEffectBlock;
  enum State : std::int32_t { State_Ready = 0, State_Charging = 1, State_Firing = 2, State_Recovering = 3 };
  // How long the cannon recovers after its beam has ended, and how many voices the charge-up sound has.
  static constexpr float c_recoveryTime = 0.5f;
  static constexpr int c_chargeVoices = 3;

  // No muzzle instance without an effect.
  explicit gmPlasmaCannonWeapon(const gmDataDrivenEffectHandle* muzzle)
      : gmPlasmaCannonWeapon(muzzle, gmSoundID_SpiderTank_ChargeUp, true) {}
  ~gmPlasmaCannonWeapon() override;

  void Update(float dt) override;
  // Ready again: the muzzle glow ends, and a beam in flight ends and goes back to the manager.
  void Reset() override;
  // From ready: the charge starts (true); otherwise false and nothing changes.
  bool Fire() override;
  // While charging: the beam leaves the muzzle (1); with no free beam the cannon resets (0). In any other
  // state 0 and nothing changes.
  int UnFire(float time) override;

  State GetState() const { return m_state; }
  float GetTimer() const { return m_timer; }
  gmPlasmaCannonProjectile* GetBeam() const { return m_beam; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }

 protected:
  // The charge-up sound, and whether the beam passes through the cannon's owner.
  gmPlasmaCannonWeapon(const gmDataDrivenEffectHandle* muzzle, gmSoundID chargeSound, bool ownerPassThrough);

 private:
  MuzzleBlock m_block;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
  State m_state = State_Ready;
  float m_timer = 0.0f;
  gmPlasmaCannonProjectile* m_beam = nullptr;
  gmSoundID m_chargeSound;
  bool m_ownerPassThrough;
};
