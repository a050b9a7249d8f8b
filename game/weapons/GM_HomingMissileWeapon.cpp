/*
 * Stores the target pointer and notes whether it was null.
 */
#include "game/weapons/GM_HomingMissileWeapon.h"

void gmHomingMissileWeapon::SetTarget(gmCreatureBase* target) {
  m_target = target;
  Note(target != nullptr ? "SetTarget" : "SetTarget null");
}
