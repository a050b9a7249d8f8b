/*
 * Carries one pooled rocket from launch to the end of its smoke trail. Setup restarts the motion
 * and the trail, Update remembers where the rocket was before the base class moves it, and
 * UpdateEffects turns the trail along the difference. A hit goes through Impact, which passes the
 * explosion to the weapon's manager and ends the trail, but does not release the rocket; the
 * manager does that once UpdateAfterEffects returns false.
 */
#include "game/weapons/rocketlauncher/GM_RocketLauncherProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_TwistRocket.h"

gmRocketLauncherProjectile::gmRocketLauncherProjectile(const gmDataDrivenEffectHandle* rocket)
    : m_rocket(new gmDataDrivenEffectInstance(rocket, m_block, s_RocketProjectileEffectParametersDescription)) {}

gmRocketLauncherProjectile::~gmRocketLauncherProjectile() {
  delete m_rocket;
}

gmWeaponLogic2_TwistRocket* gmRocketLauncherProjectile::GetTwistLogic() const {
  // Null when there is no motion or it is of another kind, so callers test the result.
  return dynamic_cast<gmWeaponLogic2_TwistRocket*>(GetLogic());
}

bool gmRocketLauncherProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius,
                               new gmWeaponAreaCollisionHandler(this, c_reboundThreshold));
}

void gmRocketLauncherProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  if (GetLogic() != nullptr) GetLogic()->Init();
  gmWeaponProjectileBase2::Setup(position, orientation);
  if (gmWeaponLogic2_TwistRocket* logic = GetTwistLogic()) logic->SetSpiralCentre(position);
  // The rocket is reused, so the last position is moved to the launch point; otherwise the first
  // heading would be measured from where the previous flight ended.
  m_lastPosition = position;
  m_rocket->StartEffect();
}

void gmRocketLauncherProjectile::SetStartingDirection(mlVector3D direction) {
  if (gmWeaponLogic2_TwistRocket* logic = GetTwistLogic()) logic->PredictImpactLocation(direction);
}

bool gmRocketLauncherProjectile::Update(float dt) {
  // This has to be read before the base update moves the rocket, or the movement seen by
  // UpdateEffects would be zero.
  if (GetLogic() != nullptr) m_lastPosition = GetLogic()->GetPosition();
  return gmWeaponProjectileBase2::Update(dt);
}

bool gmRocketLauncherProjectile::UpdateAfterEffects(float) {
  // Only asks for the trail's state and does not advance it, which is why the time step goes
  // unused.
  return m_rocket->GetState() != gmDataDrivenEffectInstance::State_Stopped;
}

void gmRocketLauncherProjectile::UpdateEffects() {
  const gmWeaponLogic2* logic = GetLogic();
  if (logic == nullptr) return;
  const mlVector3D p = logic->GetPosition();
  const mlVector3D moved = p - m_lastPosition;
  mlQuaternion orientation = logic->GetOrientation();
  // A rocket that has not moved has no heading, and a zero vector cannot be normalised, so the
  // motion's own orientation stands. Otherwise a move of (3, 0, 4) gives the heading (0.6, 0,
  // 0.8), and the X axis is turned onto it.
  if (moved.x != 0.0f || moved.y != 0.0f || moved.z != 0.0f) {
    mlVector3D heading = moved;
    heading.Normalise();
    orientation = mlQuaternionFromVectorRotation(mlVectorX, heading);
  }
  m_block.position = p;
  m_block.orientation = orientation;
  m_block.curvePosition = p;
  // The curve's direction is the first row of the motion's matrix, not the heading worked out
  // above.
  m_block.curveDirection = logic->GetMatrix().row0;
}

void gmRocketLauncherProjectile::EndEffects() {
  m_rocket->EndEffect();
}

void gmRocketLauncherProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck) {
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmRocketLauncherProjectile: a rocket strikes %s at (%.2f, %.2f, %.2f)\n", struck,
      static_cast<double>(event.position.x), static_cast<double>(event.position.y),
      static_cast<double>(event.position.z)));
  // A rocket without a weapon or manager explodes without a sound or effect, but its trail is
  // still ended below.
  if (manager != nullptr) manager->ApplyImpact(event, this);
  EndEffects();
}

void gmRocketLauncherProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "the world");
}

void gmRocketLauncherProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "an object");
}
