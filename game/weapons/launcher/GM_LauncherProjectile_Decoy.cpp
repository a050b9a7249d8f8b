/*
 * Launches an arc shot in two steps: SetVelocity only stores the velocity to inherit, and Init
 * applies it to the motion, so SetVelocity has to run before Init to count for that launch.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_Decoy.h"

#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherProjectile_Decoy::Init() {
  m_state = State_Flying;
  if (auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic())) {
    arc->Initialise();
    // Follows Initialise, so the inherited velocity is the last one the arc is given.
    if (m_inheritVelocity) arc->SetVelocity(m_inheritedVelocity);
  }
}

void gmLauncherProjectile_Decoy::SetVelocity(bool inherit, const mlVector3D& velocity) {
  m_inheritVelocity = inherit;
  m_inheritedVelocity = velocity;
}

void gmLauncherProjectile_Decoy::InitEffects(int weaponType) {
  if (GetLogic() == nullptr) return;
  if (weaponType == gmWeaponTypes::WeaponType_LimpetMine)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_LimpitMine_Launch, GetLogic()->GetPosition());
  else if (weaponType == gmWeaponTypes::WeaponType_DropMine)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_DropMine_Drop, GetLogic()->GetPosition());
}
