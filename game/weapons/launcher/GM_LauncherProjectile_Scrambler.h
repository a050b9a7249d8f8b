// The scrambler's shot: an arc that starts the scrambler's sphere where it strikes and then finishes
// through its states; without a hit it fizzles out once its flight is over or it has travelled 300 units.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile_Arc.h"

class gmLauncherProjectile_Scrambler : public gmLauncherProjectile_Arc {
 public:
  using gmLauncherProjectile_Arc::gmLauncherProjectile_Arc;

  void UpdateEffects() override;
  // Flying, the arc launched, "Scrambler_Launch".
  void Init() override;
  void SetChargePower(float power) override { m_chargePower = power; }
  float GetChargePower() const override { return m_chargePower; }

 protected:
  // The bullet effect ends.
  void EndShot() override;

 private:
  float m_ending = 0.0f;
  float m_chargePower = 1.0f;
};
