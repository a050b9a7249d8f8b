#include "game/actors/animation/GM_CreatureMotionWithVelocity.h"

#include "game/actors/GM_CreatureBase.h"

void gmCreatureMotionWithVelocity::Update(gmCreatureBase* creature, float dt) {
  const mlVector3D position = creature->GetPosition();
  // A remembered position, not a zero one: a creature standing at the origin still gets velocities.
  if (m_havePosition) {
    m_velocity = position - m_lastPosition;
    if (dt >= 0.001f) m_velocity = m_velocity * (1.0f / dt);
  }
  m_lastPosition = position;
  m_havePosition = true;
}

void gmCreatureMotionWithVelocity::Initialise() {
  m_velocity = mlVector3DZero;
  m_lastPosition = mlVector3DZero;
  m_havePosition = false;
}
