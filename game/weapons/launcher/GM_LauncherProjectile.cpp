/*
 * Carries a launcher shot from setup to its hit. Setup starts the bullet effect, Update moves the
 * shot and its voice, and UpdateEffects writes the motion into m_block, which feeds the effect.
 * The three collision handlers all lead to StandardHit, which passes one impact event to the
 * weapon's manager and then to the surface impacts. Derived kinds override the handlers and wrap
 * these steps with their own states.
 */
#include "game/weapons/launcher/GM_LauncherProjectile.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/launcher/GM_LauncherCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

// m_block is declared ahead of m_bullet, so it is already constructed when the effect instance is
// given it.
gmLauncherProjectile::gmLauncherProjectile(const gmDataDrivenEffectHandle* bullet)
    : m_bullet(new gmDataDrivenEffectInstance(bullet, m_block, s_ChargingProjectileEffectParametersDescription)) {
  m_block.charge = 1.0f;
}

gmLauncherProjectile::~gmLauncherProjectile() {
  // The effect and voice must end while m_bullet still exists. Derived parts are gone by now, so
  // only this class's version can run.
  gmLauncherProjectile::EndEffects();
  delete m_bullet;
}

bool gmLauncherProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmLauncherCollisionHandler(this));
}

void gmLauncherProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_bullet->StartEffect();
}

bool gmLauncherProjectile::Update(float dt) {
  const bool flying = gmWeaponProjectileBase2::Update(dt);
  // After the base update, so the voice takes the new position, also on the step that ends the
  // flight.
  MoveVoiceToLogic(m_voice);
  if (!flying) DisableCollision();
  return flying;
}

void gmLauncherProjectile::UpdateEffects() {
  WriteFlightBlock(m_block);
}

void gmLauncherProjectile::EndEffects() {
  m_bullet->EndEffect();
  if (m_voice != 0) {
    if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_voice, false);
    // Zero means no voice. It is cleared even without a sound player, so a second EndEffects does
    // not stop an old voice id.
    m_voice = 0;
  }
}

void gmLauncherProjectile::Reset() {
  // The motion stops and the collision goes off too: a shot taken back by a pool reset strikes nothing more.
  gmWeaponProjectileBase2::Reset();
}

gmWeaponManagerBase2* gmLauncherProjectile::GetManager() const {
  return GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
}

int gmLauncherProjectile::GetWeaponType() const {
  const gmWeaponManagerBase2* manager = GetManager();
  return manager != nullptr ? manager->GetWeaponType() : -1;
}

float gmLauncherProjectile::GetDistanceTravelled() const {
  if (const auto* arc = dynamic_cast<const gmWeaponLogicArtillery*>(GetLogic())) return arc->GetDistance();
  if (const auto* line = dynamic_cast<const gmWeaponLogic2_StraightProjectile*>(GetLogic())) return line->GetDistance();
  // A shot with another motion, or none, stays at 0 and so cannot reach c_fizzleDistance.
  return 0.0f;
}

gmSurfaceImpactManager::ImpactEvent gmLauncherProjectile::HitEvent(const plCollisionEvent& event, int hitCode) const {
  // The motion matrix's first row is its forward axis; without a motion the world X axis stands
  // in.
  const mlVector3D axis = GetLogic() != nullptr ? GetLogic()->GetMatrix().row0 : mlVectorX;
  const plCollisionMaterial* material = event.GetMaterial();
  const auto surface = material != nullptr ? static_cast<std::uint32_t>(material->surfaceType) : 0u;
  return gmSurfaceImpactManager::ImpactEvent{event.GetPosition(), event.GetNormal(), axis, hitCode, nullptr, surface, 0u};
}

void gmLauncherProjectile::StandardHit(const plCollisionEvent& event) {
  // Off before the impact is handed out, so the shot does not go on striking while its hit is
  // dealt with.
  DisableCollision();
  gmSurfaceImpactManager::ImpactEvent impact = HitEvent(event, c_hitCode);
  // The manager gets the event by reference, so any change it makes reaches SpawnImpact too.
  // Without a manager the surface impact still follows.
  if (gmWeaponManagerBase2* manager = GetManager()) manager->ApplyImpact(impact, this);
  if (gmSurfaceImpactManager* surfaces = gmSurfaceImpactManager::s_instance)
    surfaces->SpawnImpact(impact, gmSurfaceImpactManager::ImpactType_Default, 0);
}

void gmLauncherProjectile::SceneCollisionHandler(const plCollisionEvent& event) {
  StandardHit(event);
}

void gmLauncherProjectile::ObjectCollisionHandler(const plCollisionEvent& event) {
  StandardHit(event);
}

void gmLauncherProjectile::ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) {
  StandardHit(event);
}
