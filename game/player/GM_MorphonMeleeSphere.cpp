/*
 * Switches a collision sphere on for a blow, moves it with the striking node and switches it off
 * again. On borrows a damage handler and enables the collision entity, Move acts only while that
 * entity exists, and Off ends both.
 */
#include "game/player/GM_MorphonMeleeSphere.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"

gmMorphonMeleeSphere::gmMorphonMeleeSphere() {
  m_helper.Setup(plCollisionModelSphere(mlVector3DZero, c_radius), nullptr);
}

gmMorphonMeleeSphere::~gmMorphonMeleeSphere() {
  Off();
}

void gmMorphonMeleeSphere::On(gmCreatureBase* attacker, const mlVector3D& position, const mlVector3D& direction,
                              int hit, float damage) {
  // A blow still running is ended first, so its handler is given back before another is reserved.
  Off();
  gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance;
  if (areas == nullptr || !plCollisionManager::IsRunning() || gmCollisionMaterial::s_cmPlayerMeleeWeapon == nullptr)
    return;
  m_handler = areas->ReserveMeleeCollisionHandler(attacker, damage);
  if (m_handler == nullptr) return;
  m_handler->SetMeleeType(c_meleeType);
  m_handler->SetDirection(direction);
  m_handler->SetAttackValue(hit);
  m_helper.material = gmCollisionMaterial::s_cmPlayerMeleeWeapon;
  // The helper is reused from blow to blow, so the transform is reset before the new position goes
  // in.
  m_helper.transform = mlTransform();
  m_helper.transform.SetTranslation(position);
  m_helper.SetEventHandler(m_handler);
  // Material, transform and handler are all set before the entity is enabled with them; Teleport
  // needs the entity and so comes after.
  m_helper.Enable();
  m_helper.entity->Teleport();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMorphonMeleeSphere: blow %d of %.2f on at %.2f %.2f %.2f\n", hit, static_cast<double>(damage),
      static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z)));
}

void gmMorphonMeleeSphere::Move(const mlVector3D& position, const mlVector3D& direction) {
  if (!IsOn()) return;
  // No Teleport here, unlike in On, so the move is not treated as a jump.
  m_helper.transform.SetTranslation(position);
  if (m_handler != nullptr) m_handler->SetDirection(direction);
}

// Also runs when nothing is on, from the destructor and at the start of each On.
void gmMorphonMeleeSphere::Off() {
  gmAreaDamageSystem::SwitchOffMeleeSphere(m_helper, m_handler);
}
