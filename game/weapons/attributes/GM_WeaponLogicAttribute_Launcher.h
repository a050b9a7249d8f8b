// The tuning of a launcher weapon type (cannon, impact gun, mines, vortex cannon and the like): up to two
// sub-logics and two sub-damages, which the weapon system chooses by type and which read the objects the
// launcher's "Logic1", "Logic2", "Damage1" and "Damage2" link to, and its own duration and radius.
#pragma once
#include "game/weapons/GM_WeaponLogicAttribute.h"

class gmWeaponDamageAttribute;

class gmWeaponLogicAttribute_Launcher : public gmWeaponLogicAttribute {
 public:
  static constexpr int c_slotCount = 2;

  gmWeaponLogicAttribute_Launcher() = default;
  // Deletes the sub-logics and sub-damages.
  ~gmWeaponLogicAttribute_Launcher() override;

  // "Duration", "Radius", then each sub-attribute that exists from its link (an absent or empty link keeps
  // its defaults).
  void LoadAttribute(dbObject* object) override;
  // The larger of the sub-logics' ranges, a missing one counting 1.0.
  float GetRange() const override;
  // Passed on to the sub-logics.
  void SetWeaponRangeMultiplier(float multiplier) override;

  // Slot 0 or 1; null for any other index.
  gmWeaponLogicAttribute* GetLogic(int index) const;
  gmWeaponDamageAttribute* GetDamage(int index) const;
  // Slot 0 or 1 takes ownership; any other index changes nothing.
  void SetLogic(int index, gmWeaponLogicAttribute* logic);
  void SetDamage(int index, gmWeaponDamageAttribute* damage);

  // "Duration"
  float duration = 0.0f;
  // "Radius"
  float radius = 0.0f;

 private:
  gmWeaponLogicAttribute* m_logic[c_slotCount] = {};
  gmWeaponDamageAttribute* m_damage[c_slotCount] = {};
};
