// A companion robot's ability as the player creature holds it in one of its four slots. Least form: the
// Gizmite's identifier, whether it can be used now, its charge (0 to 1) and whether it is a weapon
// companion (its "CrosshairIndex" names a reticle); the player's abilities replace it.
#pragma once
#include <cstdint>

class gmGizmiteAbility {
 public:
  // Full and usable; a weapon when the Gizmite's static record names a crosshair.
  explicit gmGizmiteAbility(std::uint64_t metaGameType);

  std::uint64_t GetMetaGameType() const { return m_metaGameType; }
  bool CanActivate() const { return m_canActivate; }
  void SetCanActivate(bool can) { m_canActivate = can; }
  float GetChargePercentage() const { return m_charge; }
  void SetChargePercentage(float charge) { m_charge = charge; }
  bool IsGizmiteWeapon() const { return m_weapon; }
  void SetGizmiteWeapon(bool weapon) { m_weapon = weapon; }

 private:
  std::uint64_t m_metaGameType;
  bool m_canActivate = true;
  float m_charge = 1.0f;
  bool m_weapon = false;
};
