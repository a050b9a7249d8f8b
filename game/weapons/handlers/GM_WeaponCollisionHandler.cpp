/*
 * Holds the steps that weapon collision handlers share: reading a contact's material bits,
 * building and spawning its impact, and telling nearby creatures about it. The functions are
 * static and keep no state of their own, though a broadcast advances the shared random seed.
 * Missing links, such as a projectile without a weapon, fall back to zero values instead of
 * failing.
 */
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

// These pin the combined masks at compile time, for example 0x16D | 0x8001000 | 0x380000 =
// 0x838116D. The group masks are themselves literals, so a change to a single named bit must be
// carried into them by hand.
static_assert(gmWeaponCollisionHandler::c_directMask == 0x838116D);
static_assert(gmWeaponCollisionHandler::c_incidentalMask == 0x8381000);
static_assert(gmWeaponCollisionHandler::c_creatureOrShieldMask == 0x38016D);
static_assert(gmWeaponCollisionHandler::c_creatureOrReflectionMask == 0x20016D);
static_assert(gmWeaponCollisionHandler::c_chargedMask == 0x820116D);

void gmWeaponCollisionHandler::BroadcastImpact(const gmWeaponProjectileBase2* projectile, const mlVector3D& position) {
  const gmWeaponBase2* weapon = projectile != nullptr ? projectile->GetWeapon() : nullptr;
  const gmWeaponManagerBase2* manager = weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
  const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
  // Any missing link in the chain gives a range of 0, which the other overload turns into no
  // broadcast.
  BroadcastImpact(attribute != nullptr ? attribute->broadcastRangeImpact : 0.0f, position);
}

void gmWeaponCollisionHandler::BroadcastImpact(float range, const mlVector3D& position) {
  // Written as a negated test so that a NaN range is refused as well.
  if (!(range > 0.0f)) return;
  const float r = static_cast<float>(StepRandomSeed() >> 16);
  // Maps the draw onto the upper limit of the delay: 0 gives 0.5 s, 32768 about 0.75 s and 65535
  // gives 1 s.
  const float maxDelay = 0.5f + (0.5f * r) / 65535.0f;
  gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_IMPACT, range, position, nullptr, c_impactListeners,
                                             gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, maxDelay);
}

unsigned int gmWeaponCollisionHandler::TypeBits(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  // The 0 shares no bit with any mask, so a handler that tests one ignores a contact without a
  // material.
  return material != nullptr ? static_cast<unsigned int>(material->typeAttributes) : 0u;
}

gmSurfaceImpactManager::ImpactEvent gmWeaponCollisionHandler::MakeImpactEvent(const gmWeaponProjectileBase2* projectile,
                                                                              const mlVector3D& position,
                                                                              const mlVector3D& normal) {
  const gmWeaponLogic2* logic = projectile != nullptr ? projectile->GetLogic() : nullptr;
  // Without a logic there is no axis of travel, and the direction is the zero vector; code that
  // uses it must not assume unit length.
  const mlVector3D direction = logic != nullptr ? logic->GetMatrix().row0 : mlVector3DZero;
  return gmSurfaceImpactManager::ImpactEvent{position, normal, direction, -1, nullptr, 0u, 0u};
}

void gmWeaponCollisionHandler::SpawnSurfaceImpact(gmSurfaceImpactManager::ImpactEvent& impact,
                                                  const plCollisionEvent& event,
                                                  gmSurfaceImpactManager::gmImpactType kind) {
  // The caller's event is changed in place, and keeps the new hit code and surface flags even when
  // there is no impact manager to spawn anything.
  impact.hitCode = 1;
  const plCollisionMaterial* material = event.GetMaterial();
  impact.surfaceFlags = material != nullptr ? static_cast<std::uint32_t>(material->surfaceType) : 0u;
  if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance) impacts->SpawnImpact(impact, kind, 0);
}
