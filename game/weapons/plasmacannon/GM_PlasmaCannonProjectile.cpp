/*
 * Advances a beam and turns whatever its ray meets into damage, a flash and the end of the shot.
 * Update moves the ray motion, looks for a struck creature or object, then for the world, and
 * tells the weapon through its result whether to go on. UpdateEffects copies the ray's state into
 * the effect block, so it belongs after Update. The ray's state lives in the motion, and the
 * methods that need it check that there is one.
 */
#include "game/weapons/plasmacannon/GM_PlasmaCannonProjectile.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"

// The material goes unused and no collision data is adopted. The handler is still needed, since
// Update broadcasts the impact through it.
bool gmPlasmaCannonProjectile::CreateCollisionData(const qorString&) {
  AdoptCollisionData(nullptr, new gmWeaponDirectCollisionHandler(this));
  return true;
}

// The sound is placed at the ray's source, so the weapon calls this after it has initialised the
// beam for firing.
void gmPlasmaCannonProjectile::InitEffects(int type) {
  const gmWeaponLogic2_BeamRay* beam = GetBeam();
  if (type != gmWeaponTypes::WeaponType_PlasmaCannon1 || beam == nullptr) return;
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Enemy_Bolt_Plasma, beam->GetSource(), c_fireVoices);
}

void gmPlasmaCannonProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  EndEffects();
  Flash(event);
}

void gmPlasmaCannonProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  EndEffects();
  Flash(event);
}

bool gmPlasmaCannonProjectile::Update(float dt) {
  gmWeaponLogic2_BeamRay* beam = GetBeam();
  if (beam == nullptr) return true;
  beam->Update(dt);
  const mlVector3D p = beam->GetTip();
  const plCollisionResult& scene = beam->GetSceneResult();
  gmSurfaceImpactManager::ImpactEvent event{p, mlVectorZ, beam->GetDirection(), -1, nullptr, 0u, 0u};
  // Tested before the scene, so a step that reports both counts as a hit on the creature or
  // object.
  if (gmTakeDamageBase* struck = beam->GetHitCreature()) {
    const plCollisionEvent none;
    // An object that is no creature takes the same damage as incidental damage.
    if (auto* creature = dynamic_cast<gmCreatureBase*>(struck))
      gmDamageDetails::Apply(none, this, p, p, 0.0f, creature);
    else
      gmDamageDetails::ApplyIncidental(none, this, p, p, 0.0f, struck);
  } else if (scene.time < 1.0f) {
    // A scene time of 0.4 lands here as a hit, while 1.0 means nothing was met. Without a material
    // the flags stay 0 and the manager raises no surface impact.
    event.normal = scene.normal;
    event.surfaceFlags = scene.material != nullptr ? static_cast<std::uint32_t>(scene.material->surfaceType) : 0u;
  } else {
    return beam->IsActive();
  }
  Flash(event);
  if (gmWeaponCollisionHandler* handler = GetCollisionHandler()) handler->BroadcastImpactMessage(p);
  // The false makes the weapon leave its firing state, so the beam is not updated again and the
  // damage is dealt once.
  return false;
}

void gmPlasmaCannonProjectile::UpdateEffects() {
  const gmWeaponLogic2_BeamRay* beam = GetBeam();
  if (beam == nullptr) return;
  m_block.position = beam->GetTip();
  m_block.forward = beam->GetDirection();
  m_block.back = beam->GetDirection() * -1.0f;
  m_block.orientation = mlQuaternionIdentity;
  m_block.emitPosition = beam->GetSource();
}
