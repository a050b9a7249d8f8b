/*
 * Turns the contacts of one flying piece into surface effects, impact notices and damage, then
 * usually ends the piece's flight. Both collision handlers first check that the handler is enabled
 * and has a piece, gather the manager, owner and direction, and report what was hit. They finish
 * in Stop, except that a reflecting target sends the piece on as a ricochet and some contacts are
 * ignored altogether. The manager, the logic and the surface system may each be missing, and the
 * steps that need them are then skipped or given defaults.
 */
#include "game/weapons/launcher/GM_LauncherImpactShrapnelHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/launcher/GM_LauncherDirectHit.h"
#include "game/weapons/launcher/GM_LauncherManager.h"
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactShrapnel.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

namespace gmLauncherImpactShrapnelHandlerImpl {

std::uint32_t SurfaceOf(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  return material != nullptr ? static_cast<std::uint32_t>(material->surfaceType) : 0u;
}

// The piece itself must not be null; both collision handlers test it before anything here or in
// Stop runs.
gmWeaponManagerBase2* ManagerOf(const gmWeaponProjectileBase2* piece) {
  return piece->GetWeapon() != nullptr ? piece->GetWeapon()->GetWeaponManager() : nullptr;
}

void SpawnSurface(const gmSurfaceImpactManager::ImpactEvent& event, gmSurfaceImpactManager::gmImpactType kind) {
  if (gmSurfaceImpactManager* surfaces = gmSurfaceImpactManager::s_instance) surfaces->SpawnImpact(event, kind, 0);
}

}  // namespace gmLauncherImpactShrapnelHandlerImpl

// The impact is applied while the piece is still active, and the shutdown follows. Disabling the
// handler last makes the IsEnabled test drop further contacts of the same piece, so it cannot deal
// its damage twice.
void gmLauncherImpactShrapnelHandler::Stop(gmSurfaceImpactManager::ImpactEvent& event) {
  if (gmWeaponManagerBase2* manager = gmLauncherImpactShrapnelHandlerImpl::ManagerOf(m_piece))
    manager->ApplyImpact(event, m_piece);
  if (gmWeaponLogic2* logic = m_piece->GetLogic()) logic->SetActive(false);
  m_piece->DisableCollision();
  Disable();
}

void gmLauncherImpactShrapnelHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  using namespace gmLauncherImpactShrapnelHandlerImpl;
  if (!IsEnabled() || m_piece == nullptr) return;
  gmWeaponManagerBase2* manager = ManagerOf(m_piece);
  // Lifted off the surface along the normal for the effect and the sound; the damage below uses
  // the raw contact point.
  const mlVector3D p = event.GetPosition() + event.GetNormal() * c_surfaceOffset;
  // The direction of flight is the first row of the logic's matrix, or the X axis for a piece
  // without logic.
  const mlVector3D f = m_piece->GetLogic() != nullptr ? m_piece->GetLogic()->GetMatrix().row0 : mlVectorX;
  gmSurfaceImpactManager::ImpactEvent impact{p, event.GetNormal(), f, 1, nullptr, SurfaceOf(event), 0u};
  SpawnSurface(impact, manager != nullptr ? manager->GetImpactType() : gmSurfaceImpactManager::ImpactType_Default);
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_ImpactGun_Impact_Small, p);
  auto* taker = static_cast<gmTakeDamageBase*>(event.GetUserData());
  // World geometry takes damage only when it is marked as a background object, has something to
  // receive the damage, and the manager is there to name the hit type.
  if ((TypeBits(event) & c_backgroundObject) != 0 && taker != nullptr && manager != nullptr)
    gmDamageDetails::ApplyIncidental(event, event.GetPosition(), gmWeaponTypes::WeaponType_ImpactGun,
                                     manager->GetHitType(), gmLauncherDirectHit::DamageValue(*m_piece, 1),
                                     gmLauncherManager::OwnerOf(m_piece), taker);
  m_piece->WorldImpactOccur(impact);
  Stop(impact);
}

void gmLauncherImpactShrapnelHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  using namespace gmLauncherImpactShrapnelHandlerImpl;
  using namespace gmLauncherDirectHit;
  if (!IsEnabled() || m_piece == nullptr) return;
  const unsigned int bits = TypeBits(event);
  // A contact with something that takes no part leaves the piece flying and the handler enabled.
  if ((bits & c_takesPart) == 0) return;
  gmWeaponManagerBase2* manager = ManagerOf(m_piece);
  const gmWeaponTypes::HitType hit = manager != nullptr ? manager->GetHitType() : gmWeaponTypes::HitType_Bullet;
  gmCreatureBase* owner = gmLauncherManager::OwnerOf(m_piece);
  // The cast is unchecked, so the user data of anything that gets this far has to be a
  // gmTakeDamageBase pointer or null.
  auto* taker = static_cast<gmTakeDamageBase*>(event.GetUserData());
  const mlVector3D p = event.GetPosition();
  const mlVector3D& n = event.GetNormal();
  const mlVector3D f = m_piece->GetLogic() != nullptr ? m_piece->GetLogic()->GetMatrix().row0 : mlVectorX;
  const float value = DamageValue(*m_piece, 1);
  if ((bits & c_creatureOrReflection) != 0) {
    // A piece passes through its own shooter, and through a body with no damage taker, without
    // being stopped.
    if (taker == nullptr || taker == static_cast<gmTakeDamageBase*>(owner)) return;
    // Bodies are reported with hit code -1 and no surface flags; the reflection branch changes
    // both, to 1 and the material's surface, because it is treated as a surface hit.
    gmSurfaceImpactManager::ImpactEvent impact{p, n, f, -1, nullptr, 0u, 0u};
    if ((bits & c_reflection) != 0) {
      impact.position = p + n * c_surfaceOffset;
      impact.hitCode = 1;
      impact.surfaceFlags = SurfaceOf(event);
      SpawnSurface(impact, gmSurfaceImpactManager::ImpactType_Default);
      if (manager != nullptr) manager->ApplyImpact(impact, m_piece);
      // No damage and no Stop here: the piece stays live and can hit something else after the
      // bounce.
      Ricochet(*m_piece, event, true);
      return;
    }
    // A shield is announced as a world impact and a bare body as an object impact, but the damage
    // below is applied in both cases.
    if ((bits & (c_shieldAll | c_shieldNonMissile)) != 0)
      m_piece->WorldImpactOccur(impact);
    else
      m_piece->ObjectImpactOccur(impact);
    // The bits do not prove that the taker is a creature, so its real type picks the kind of
    // damage call.
    if (auto* creature = dynamic_cast<gmCreatureBase*>(taker))
      gmDamageDetails::Apply(event, p, gmWeaponTypes::WeaponType_ImpactGun, hit, value, owner, creature);
    else
      gmDamageDetails::ApplyIncidental(event, p, gmWeaponTypes::WeaponType_ImpactGun, hit, value, owner, taker);
    Stop(impact);
    return;
  }
  // What remains are objects that are neither creatures nor reflecting. They get the default
  // surface effect at the unshifted contact point, and they stop the piece even when nothing can
  // take the damage.
  gmSurfaceImpactManager::ImpactEvent impact{p, n, f, 1, nullptr, SurfaceOf(event), 0u};
  SpawnSurface(impact, gmSurfaceImpactManager::ImpactType_Default);
  m_piece->WorldImpactOccur(impact);
  if (taker != nullptr)
    gmDamageDetails::ApplyIncidental(event, p, gmWeaponTypes::WeaponType_ImpactGun, hit, value, owner, taker);
  Stop(impact);
}
