/*
 * Turns the end of a shell's flight into a burst of shrapnel. Update covers a flight that runs
 * out, and the two collision handlers cover the world and bodies; each builds an ImpactEvent for
 * Burst. The handlers give the shell back to the manager themselves, while Update reports the end
 * by returning false.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactGun.h"

#include "game/weapons/launcher/GM_LauncherDirectHit.h"
#include "game/weapons/launcher/GM_LauncherManager_ImpactGun.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

void gmLauncherProjectile_ImpactGun::InitEffects(int) {
  if (GetLogic() != nullptr) gmWeaponManagerBase2::PlayOneShot(gmSoundID_ImpactGun_Fire, GetLogic()->GetPosition());
}

void gmLauncherProjectile_ImpactGun::Burst(gmSurfaceImpactManager::ImpactEvent& event) {
  // A manager of another type, or none, makes no shrapnel.
  if (auto* manager = dynamic_cast<gmLauncherManager_ImpactGun*>(GetManager())) manager->SpawnShrapnel(event, this);
}

bool gmLauncherProjectile_ImpactGun::Update(float dt) {
  if (gmLauncherProjectile::Update(dt)) return true;
  DisableCollision();
  if (GetManager() == nullptr || GetLogic() == nullptr) return false;
  // There is no contact to take directions from, so the shell's own X axis fills both vectors of
  // the event.
  const mlVector3D axis = GetLogic()->GetMatrix().row0;
  gmSurfaceImpactManager::ImpactEvent event{GetLogic()->GetPosition(), axis, axis, c_hitCode, nullptr, 0u, 0u};
  Burst(event);
  return false;
}

void gmLauncherProjectile_ImpactGun::SceneCollisionHandler(const plCollisionEvent& event) {
  gmWeaponManagerBase2* manager = GetManager();
  if (manager == nullptr) return;
  DisableCollision();
  gmSurfaceImpactManager::ImpactEvent impact = HitEvent(event, c_hitCode);
  Burst(impact);
  EndEffects();
  manager->ReclaimProjectile(this);
}

void gmLauncherProjectile_ImpactGun::ObjectCollisionHandler(const plCollisionEvent& event) {
  using namespace gmLauncherDirectHit;
  gmWeaponManagerBase2* manager = GetManager();
  if (manager == nullptr) return;
  const Outcome outcome = Strike(*this, event, gmWeaponTypes::WeaponType_ImpactGun);
  // The shell flies on with its collision still enabled.
  if (outcome == Outcome_None || outcome == Outcome_Passed) return;
  if (outcome == Outcome_Reflected) {
    // Strike has rung it.
    Ricochet(*this, event, false);
    return;
  }
  // Built while the shell is still in flight; reclaiming comes last because it hands the shell
  // back to the manager.
  gmSurfaceImpactManager::ImpactEvent impact = HitEvent(event, c_hitCode);
  EndEffects();
  DisableCollision();
  if (GetLogic() != nullptr) GetLogic()->SetActive(false);
  Burst(impact);
  manager->ReclaimProjectile(this);
}
