/*
 * Launches a limpet mine on its arc and filters what it may stick to. World, object and sub-entity
 * contacts all reach SceneCollisionHandler, which splashes on water, ignores certain shields and
 * hands the rest to the limpet manager.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_LimpetMine.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"
#include "game/weapons/launcher/GM_LauncherProjectile_DropMine.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherProjectile_LimpetMine::Init() {
  // A motion that is not an arc is left unlaunched.
  if (auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic())) arc->Initialise();
}

void gmLauncherProjectile_LimpetMine::Reset() {
  EndEffects();
  gmLauncherProjectile::Reset();
}

void gmLauncherProjectile_LimpetMine::InitEffects(int) {
  if (GetLogic() != nullptr) gmWeaponManagerBase2::PlayOneShot(gmSoundID_LimpitMine_Launch, GetLogic()->GetPosition());
}

void gmLauncherProjectile_LimpetMine::SceneCollisionHandler(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  const unsigned int surface = material != nullptr ? static_cast<unsigned int>(material->surfaceType) : 0u;
  if ((surface & gmLauncherProjectile_DropMine::c_splashSurface) != 0) {
    gmSurfaceImpactManager::ImpactEvent impact = HitEvent(event, c_hitCode);
    if (gmSurfaceImpactManager* surfaces = gmSurfaceImpactManager::s_instance)
      surfaces->SpawnImpact(impact, gmSurfaceImpactManager::ImpactType_Default, 0);
    // The mine is not landed or reclaimed here, so it carries on through the water.
    return;
  }
  if ((gmWeaponCollisionHandler::TypeBits(event) & gmWeaponCollisionHandler::c_reflectionShield) != 0) {
    const plCollisionEntity* other = event.GetOtherEntity();
    // userData has to hold a gmTakeDamageBase pointer, as the static_cast checks nothing; the
    // dynamic_cast then yields null for a body that is not a creature.
    const auto* creature =
        other != nullptr ? dynamic_cast<const gmCreatureBase*>(static_cast<gmTakeDamageBase*>(other->userData)) : nullptr;
    // A reflection shield on any other creature type, or on no creature, still takes the mine.
    if (creature != nullptr &&
        (creature->GetCreatureType() == c_passedTypeA || creature->GetCreatureType() == c_passedTypeB))
      return;
  }
  if (auto* manager = dynamic_cast<gmLauncherManager_LimpetMine*>(GetManager())) manager->ApplyCustomImpact(event, this);
}
