/*
 * Carries a rocket straight along row 0 of its matrix, the speed of this frame deciding both the
 * step and the distance.
 */
#include "game/weapons/logic/GM_WeaponLogic2_StraightRocket.h"

#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"

#include <algorithm>

void gmWeaponLogic2_StraightRocket::Init() {
  m_speed = m_attribute != nullptr ? m_attribute->startingSpeed : 0.0f;
  m_distance = 0.0f;
}

void gmWeaponLogic2_StraightRocket::Reset() {
  m_active = false;
  Init();
}

void gmWeaponLogic2_StraightRocket::Update(float dt) {
  if (m_attribute == nullptr) {
    m_active = false;
    return;
  }
  // std::clamp needs an upper bound no lower than the lower one, so a negative top speed is taken
  // as 0.
  m_speed = std::clamp(m_speed + m_attribute->acceleration * dt, 0.0f, std::max(m_attribute->maxSpeed, 0.0f));
  const float step = m_speed * dt;
  m_distance += step;
  // This frame's step is already counted; exactly at the range the rocket flies on.
  if (!(m_distance <= m_attribute->GetRange())) m_active = false;
  SetPosition(GetPosition() + GetMatrix().row0 * step);
}

const gmPathEstimator* gmWeaponLogic2_StraightRocket::GetPathEstimator() const {
  return &c_straightPathEstimator;
}
