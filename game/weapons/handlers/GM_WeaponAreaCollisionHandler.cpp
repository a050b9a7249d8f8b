/*
 * Decides whether a contact of an area weapon's shot explodes it, bounces it or is ignored. Object
 * contacts are filtered by material and owner, scene contacts by angle, and what is left goes to
 * Explode. An explosion disables the handler, while a bounce leaves it enabled for the next
 * contact.
 */
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include <algorithm>

void gmWeaponAreaCollisionHandler::BroadcastImpactMessage(const mlVector3D& position) {
  BroadcastImpact(m_projectile, position);
}

// Both callers have checked that the projectile is not null. The weapon and manager may be
// missing, in which case the damage is registered with radius 0.
void gmWeaponAreaCollisionHandler::Explode(const plCollisionEvent& event) {
  const mlVector3D contact = event.GetPosition();
  const gmWeaponBase2* weapon = m_projectile->GetWeapon();
  const gmWeaponManagerBase2* manager = weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
  if (gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance)
    areas->RegisterAreaDamage(contact, manager != nullptr ? manager->GetExplosionRadius() : 0.0f, m_projectile);
  m_projectile->DisableCollision();
  gmSurfaceImpactManager::ImpactEvent impact = MakeImpactEvent(m_projectile, contact, event.GetNormal());
  m_projectile->ObjectImpactOccur(impact);
  BroadcastImpactMessage(contact);
  Disable();
}

void gmWeaponAreaCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  if ((TypeBits(event) & c_creatureOrShieldMask) == 0) return;
  auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData());
  if (struck == nullptr) return;
  const gmWeaponBase2* weapon = m_projectile->GetWeapon();
  gmCreatureBase* owner = weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
  // A shot does not explode on the creature that fired it. The owner is cast to the damage base
  // first so that both pointers refer to the same base part of the object.
  if (owner != nullptr && struck == static_cast<gmTakeDamageBase*>(owner)) return;
  Explode(event);
}

void gmWeaponAreaCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  gmWeaponLogic2* logic = m_projectile->GetLogic();
  if (m_reboundThreshold > 0.0f && logic != nullptr && logic->CanRebound()) {
    const mlVector3D v = logic->GetVelocityNormalised();
    const mlVector3D& n = event.GetNormal();
    // For unit vectors this is the cosine between the reversed path and the normal: 1 head-on,
    // near 0 when grazing. With v (0.8, 0, -0.6) and n (0, 0, 1) it is 0.6, so a threshold of 0.7
    // bounces the shot and 0.5 explodes it.
    if (-(n * v) < m_reboundThreshold) {
      // Mirrors the direction about the surface: the example gives (0.8, 0, 0.6).
      const mlVector3D r = v - n * (2.0f * (n * v));
      const float s = std::max(logic->GetVelocityForce(), c_minimumReboundSpeed);
      // The shot is placed clear of the surface so that it does not touch it again at once. With a
      // speed of 1 raised to 2, the example lands at the contact plus (1.6, 0, 2.2).
      logic->SetPositionAndOrientation(event.GetPosition() + n + r * s, mlQuaternionFromVectorRotation(mlVectorX, r));
      logic->SetImpactForce(r, event.GetTime());
      return;
    }
  }
  Explode(event);
}
