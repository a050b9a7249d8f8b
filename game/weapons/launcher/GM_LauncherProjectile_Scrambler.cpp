/*
 * Launches the scrambler's arc with its sound and adds the charge power to the effect block after
 * the base class has updated its effects.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_Scrambler.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherProjectile_Scrambler::Init() {
  m_state = State_Flying;
  // Without an arc motion nothing is launched here, though the sound below still plays.
  if (auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic())) arc->Initialise();
  if (GetLogic() != nullptr) gmWeaponManagerBase2::PlayOneShot(gmSoundID_Scrambler_Launch, GetLogic()->GetPosition());
}

void gmLauncherProjectile_Scrambler::UpdateEffects() {
  gmLauncherProjectile::UpdateEffects();
  m_block.charge = m_chargePower;
}

void gmLauncherProjectile_Scrambler::EndShot() {
  m_bullet->EndEffect();
  m_ending = 0.0f;
}
