/*
 * Runs the cannon shell from Init, which sets it flying, through ending and ended to done, where
 * Update returns false. A flight that runs out raises its burst through the manager's ApplyImpact,
 * while a strike goes through StandardHit.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_Cannon.h"

#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/launcher/GM_LauncherDirectHit.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherProjectile_Cannon::Init() {
  m_state = State_Flying;
  if (auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic())) arc->Initialise();
}

void gmLauncherProjectile_Cannon::Reset() {
  gmLauncherProjectile::Reset();
  m_state = State_Idle;
}

void gmLauncherProjectile_Cannon::InitEffects(int weaponType) {
  if (weaponType == gmWeaponTypes::WeaponType_Cannon && GetLogic() != nullptr)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_Cannon, GetLogic()->GetPosition());
}

void gmLauncherProjectile_Cannon::UpdateEffects() {
  gmLauncherProjectile::UpdateEffects();
  // Must follow the base call, which writes the flight into the same block.
  m_block.charge = m_chargePower;
}

bool gmLauncherProjectile_Cannon::Update(float dt) {
  switch (m_state) {
    case State_Flying:
      // The base update is evaluated first, so the shell moves before its distance is tested
      // against 300.
      if (!gmLauncherProjectile::Update(dt) || GetDistanceTravelled() > c_fizzleDistance) m_state = State_Ending;
      return true;
    case State_Ending: {
      m_burst = 0.0f;
      m_state = State_Ended;
      const mlVector3D at = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
      const mlVector3D axis = GetLogic() != nullptr ? GetLogic()->GetMatrix().row0 : mlVectorX;
      // A burst in the air has no surface to report, so the normal is straight up the Z axis and
      // the surface flags are 0.
      gmSurfaceImpactManager::ImpactEvent event{at, mlVectorZ, axis, c_airBurstCode, nullptr, 0u, 0u};
      if (gmWeaponManagerBase2* manager = GetManager()) manager->ApplyImpact(event, this);
      DisableCollision();
      return true;
    }
    case State_Ended:
      m_state = State_Done;
      return true;
    default:
      return false;
  }
}

void gmLauncherProjectile_Cannon::SceneCollisionHandler(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Cannon::ObjectCollisionHandler(const plCollisionEvent& event) {
  // Without a manager the hit is ignored and the shell flies on.
  if (GetManager() == nullptr) return;
  // Outcome_None leaves the state and the collision as they were, so the shell can still strike
  // something else.
  if (gmLauncherDirectHit::Strike(*this, event, gmWeaponTypes::WeaponType_Cannon) == gmLauncherDirectHit::Outcome_None)
    return;
  m_state = State_Ending;
  StandardHit(event);
}
