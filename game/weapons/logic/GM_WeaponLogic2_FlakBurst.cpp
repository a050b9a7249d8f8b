/*
 * Flies the shell straight, then steps through the detonation, with Update advancing at most one
 * state a call so that each stage can be read from outside. Init clears the velocity, so
 * AdjustVelocity must follow both Init and the placing of the shell.
 */
#include "game/weapons/logic/GM_WeaponLogic2_FlakBurst.h"

#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"

void gmWeaponLogic2_FlakBurst::Init() {
  m_velocity = mlVector3DZero;
  m_distance = 0.0f;
  m_secondDetonationTime = m_attribute != nullptr ? m_attribute->secondDetonationTime : 0.0f;
  m_lingerTimer = 0.0f;
  m_state = State_Flying;
}

void gmWeaponLogic2_FlakBurst::AdjustVelocity() {
  m_velocity = GetMatrix().row0 * (m_attribute != nullptr ? m_attribute->startingSpeed : 0.0f);
}

void gmWeaponLogic2_FlakBurst::DetonateByCollision() {
  if (m_state == State_Flying) m_state = State_Detonating;
}

void gmWeaponLogic2_FlakBurst::Update(float dt) {
  switch (m_state) {
    case State_Flying: {
      SetPosition(GetPosition() + m_velocity * dt);
      m_distance += m_velocity.Magnitude() * dt;
      // Without tuning the range is 0.
      const float range = m_attribute != nullptr ? m_attribute->GetRange() : 0.0f;
      // Without tuning both speed and range are 0, and 0 <= 0 keeps the shell flying until a
      // contact.
      if (!(m_distance <= range)) m_state = State_Detonating;
      break;
    }
    case State_Detonating:
      m_state = State_Detonated;
      break;
    case State_Detonated:
      m_state = State_Lingering;
      m_lingerTimer = c_lingerTime;
      // Keeps the flight alive for the linger even if it was made inactive earlier.
      m_active = true;
      break;
    case State_Lingering:
      m_lingerTimer -= dt;
      if (m_lingerTimer <= 0.0f) m_active = false;
      break;
    default:
      break;
  }
}
