/*
 * Keeps an actor's placement, health and update count between Initialise and Uninitialise. The
 * initialised flag makes a repeated call of either do nothing, and the DoInitialise and
 * DoUninitialise hooks run inside that span. Damage lowers the health, and the transform and
 * matrix are built from the stored placement on each call.
 */
#include "game/actors/GM_ActorBase.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"

void gmActorBase::Initialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  if (m_initialised) return;
  m_initialised = true;
  m_creature = creature;
  m_position = position;
  m_orientation = orientation;
  m_maxHealth = static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_Health, 100));
  m_health = m_maxHealth;
  m_updateCount = 0;
  // Runs last, so the hook finds the creature, placement and health already set.
  DoInitialise();
}

void gmActorBase::Uninitialise() {
  if (!m_initialised) return;
  // Runs before the fields are cleared, so the hook can still use the creature.
  DoUninitialise();
  m_initialised = false;
  m_creature = nullptr;
  m_position = mlVector3DZero;
  m_orientation = mlQuaternionIdentity;
  m_health = 0.0f;
  m_maxHealth = 0.0f;
  m_updateCount = 0;
}

void gmActorBase::Update(float) {
  ++m_updateCount;
}

void gmActorBase::TakeDamage(const gmDamageDetails& damage) {
  if (IsDead()) return;
  m_health -= damage.amount;
  // Health stops at zero: 30 less 50 gives 0, not -20.
  if (m_health < 0.0f) m_health = 0.0f;
}

mlTransform gmActorBase::GetTransform() const {
  return mlTransform(m_orientation, m_position, 1.0f);
}

mlMatrix3x4 gmActorBase::GetMatrix() const {
  mlMatrix3x4 matrix(m_orientation);
  matrix.SetTranslation(m_position);
  return matrix;
}

bool gmActorBase::GetTargetPosition(int index, mlVector3D& out) const {
  // Index 0 is the one target point; for others, out is left untouched.
  if (index != 0) return false;
  out = m_position;
  return true;
}
