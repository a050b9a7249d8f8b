/*
 * Init loads the starting speed, and Update moves the shot along row 0 of its matrix; without an
 * attribute it ends at once.
 */
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"

#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"

#include <algorithm>

void gmWeaponLogic2_StraightProjectile::Init() {
  m_speed = m_attribute != nullptr ? m_attribute->startingSpeed : 0.0f;
  m_distance = 0.0f;
}

void gmWeaponLogic2_StraightProjectile::Update(float dt) {
  if (m_attribute == nullptr) {
    m_active = false;
    return;
  }
  // Judges the distance of the earlier frames, before this step is added. The negated form also
  // ends a flight whose distance is not a number.
  if (!(m_distance < m_attribute->GetRange())) m_active = false;
  // The bullet moves with the speed it had before this frame's acceleration.
  SetPosition(GetPosition() + GetMatrix().row0 * (m_speed * dt));
  m_distance += m_speed * dt;
  m_speed = std::min(m_speed + m_attribute->acceleration * dt, m_attribute->maxSpeed);
}
