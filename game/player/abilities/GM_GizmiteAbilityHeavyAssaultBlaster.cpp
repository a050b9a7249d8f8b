/*
 * A pulse that fires also queues three follow-up shots, which PassiveUpdate lets off one by one.
 */
#include "game/player/abilities/GM_GizmiteAbilityHeavyAssaultBlaster.h"

#include "game/weapons/GM_WeaponBase2.h"

void gmGizmiteAbilityHeavyAssaultBlaster::PostPulse(gmMorphonData& data, float dt) {
  if (!Fire(data, dt)) return;
  m_fired = true;
  // A burst still running is neither restarted nor lengthened.
  if (m_burstShotsLeft == 0) {
    m_burstTimer = c_burstInterval;
    m_burstShotsLeft = c_burstShots;
  }
}

void gmGizmiteAbilityHeavyAssaultBlaster::PassiveUpdate(gmMorphonData& data, float dt) {
  gmGizmiteAbilityWeapon::PassiveUpdate(data, dt);
  if (m_burstShotsLeft <= 0) return;
  m_burstTimer -= dt;
  // One update fires at most one queued shot, however long dt is.
  if (m_burstTimer < 0.0f) {
    m_burstTimer = c_burstInterval;
    --m_burstShotsLeft;
    if (m_weapon != nullptr) m_weapon->Fire();
  }
}
