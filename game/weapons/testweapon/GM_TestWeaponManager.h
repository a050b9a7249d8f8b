// The smallest complete weapon family: the turret's laser bolt, a straight shot dealing direct damage, with no
// impacts of its own. Its hits name weapon type 0 whatever type it was built for.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmTestWeaponManager : public gmWeaponManagerBase2 {
 public:
  gmTestWeaponManager();
  ~gmTestWeaponManager() override = default;

  // `builtFor` names the weapons in the debug output (the weapon system's type).
  void SetBuiltFor(gmWeaponTypes::WeaponType builtFor) { m_builtFor = builtFor; }
  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void Shutdown() override;

 private:
  gmWeaponTypes::WeaponType m_builtFor = gmWeaponTypes::WeaponType_TurretLaserBolt;
};
