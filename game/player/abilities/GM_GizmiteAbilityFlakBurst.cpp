/*
 * Records an attack and unfires the weapon on the one update where the button has just come up.
 */
#include "game/player/abilities/GM_GizmiteAbilityFlakBurst.h"

#include "game/weapons/GM_WeaponBase2.h"

void gmGizmiteAbilityFlakBurst::PassiveUpdate(gmMorphonData& data, float dt) {
  if (m_buttonDownLastFrame && !m_buttonDown) {
    RecordAttack();
    if (m_weapon != nullptr) m_weapon->UnFire(1.0f);
  }
  gmGizmiteAbilityWeapon::PassiveUpdate(data, dt);
}
