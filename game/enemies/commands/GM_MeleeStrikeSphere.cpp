/*
 * Couples a collision sphere to a borrowed melee handler, so that both are held or given up
 * together. On reserves the handler before the collision entity is enabled, Move shifts the sphere
 * while that entity exists, and Off, which the destructor also calls, ends the loan.
 */
#include "game/enemies/commands/GM_MeleeStrikeSphere.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"

gmMeleeStrikeSphere::gmMeleeStrikeSphere(float radius, plCollisionMaterial* const* material)
    : m_material(material), m_radius(radius) {
  m_helper.Setup(plCollisionModelSphere(mlVector3DZero, radius), nullptr);
}

gmMeleeStrikeSphere::~gmMeleeStrikeSphere() {
  Off();
}

void gmMeleeStrikeSphere::SetRadius(float radius) {
  m_radius = radius;
  m_helper.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, radius));
}

bool gmMeleeStrikeSphere::On(gmCreatureBase* attacker, float damage, int meleeType, const mlVector3D& position) {
  // A handler still held from an earlier strike goes back before another is reserved; otherwise
  // its pointer would be overwritten.
  Off();
  gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance;
  if (areas == nullptr || !plCollisionManager::IsRunning()) return false;
  m_handler = areas->ReserveMeleeCollisionHandler(attacker, damage);
  if (m_handler == nullptr) return false;
  m_handler->SetMeleeType(meleeType);
  m_helper.material = m_material != nullptr ? *m_material : nullptr;
  m_helper.transform = mlTransform();
  m_helper.transform.SetTranslation(position);
  m_helper.SetEventHandler(m_handler);
  m_helper.Enable();
  // The entity is there once the helper is enabled. The jump keeps it from sweeping in from
  // wherever it was before.
  m_helper.entity->Teleport();
  return true;
}

void gmMeleeStrikeSphere::Move(const mlVector3D& position) {
  if (IsOn()) m_helper.transform.SetTranslation(position);
}

void gmMeleeStrikeSphere::Off() {
  gmAreaDamageSystem::SwitchOffMeleeSphere(m_helper, m_handler);
}
