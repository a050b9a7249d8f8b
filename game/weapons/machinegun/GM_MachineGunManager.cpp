/*
 * Builds and serves one blaster type. Startup looks the effects up first, because the weapons,
 * bullets and impacts it then creates are each given a handle. During play a bullet's hit comes to
 * ApplyImpact, which takes an impact from the pool and passes on the bullet's charge, while
 * PlayManagedFireSound shares a few voice slots among all the weapons of this manager.
 */
#include "game/weapons/machinegun/GM_MachineGunManager.h"

#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/machinegun/GM_MachineGunImpact.h"
#include "game/weapons/machinegun/GM_MachineGunProjectile.h"
#include "game/weapons/machinegun/GM_MachineGunWeapon.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace gmMachineGunManagerImpl {

using WT = gmWeaponTypes;

// One weapon type with the names its muzzle, bullet and impact effects are looked up by.
struct Effects {
  WT::WeaponType type;
  const char* muzzle;
  const char* bullet;
  const char* impact;
};

// The effects of each type of the family.
constexpr Effects c_effects[] = {
    {WT::WeaponType_MachineGun1, "AssaultBlaster1Muzzle", "AssaultBlaster1Bullet", "AssaultBlaster1Impact"},
    {WT::WeaponType_MachineGun2, "AssaultBlaster2Muzzle", "AssaultBlaster2Bullet", "AssaultBlaster2Impact"},
    {WT::WeaponType_MachineGun3, "AssaultBlaster3Muzzle", "AssaultBlaster3Bullet", "AssaultBlaster3Impact"},
    {WT::WeaponType_UltimatePrimary, "UltimatePMuzzle", "UltimatePBullet", "UltimatePImpact"},
    {WT::WeaponType_MachineGun1S, "AssaultBlaster1SMuzzle", "AssaultBlaster1SBullet", "AssaultBlaster1SImpact"},
};
constexpr const char* c_chargeUpEffect = "AssaultBlaster3MuzzleChargeUp";

}  // namespace gmMachineGunManagerImpl

gmMachineGunManager::gmMachineGunManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, type, gmSurfaceImpactManager::ImpactType_Default) {}

void gmMachineGunManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreateVisualEffects();
  CreatePools(true, true, true);
  // One flag sets both halves of charging, the weapon that holds its shot and the bullet's
  // charge-up collision handler, so the two must change together.
  const bool charges = m_weaponType == gmWeaponTypes::WeaponType_MachineGun3;
  AddNamedWeapons(weaponCount, [&] { return new gmMachineGunWeapon(m_muzzleEffect, !charges, m_chargeUpEffect); });
  // All the bullets share this one record; the cast gives null when the manager's record is of
  // another kind.
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmMachineGunProjectile(m_bulletEffect);
    auto* logic = new gmWeaponLogic2_StraightProjectile;
    projectile->SetLogic(logic);
    if (charges)
      projectile->CreateCollisionDataForChargeUp(material);
    else
      projectile->CreateCollisionData(material);
    logic->SetLogicAttribute(logicAttribute);
    logic->SetCollisionHelper(projectile->GetCollisionHelper());
    AddProjectile(projectile);
  }
  // As many impacts as bullets, so each bullet in the pool can have one playing.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmMachineGunImpact(m_impactEffect));
}

void gmMachineGunManager::CreateVisualEffects() {
  using namespace gmMachineGunManagerImpl;
  PreCreateVisualEffects();
  // A type without a row keeps its muzzle, bullet and impact handles null.
  for (const Effects& row : c_effects) {
    if (row.type != m_weaponType) continue;
    m_muzzleEffect = FindEffect(row.muzzle, s_ChargingFireEffectParametersDescription);
    m_bulletEffect = FindEffect(row.bullet, s_ChargingProjectileEffectParametersDescription);
    m_impactEffect = FindEffect(row.impact, s_ChargingWeaponImpactEffectParametersDescription);
  }
  if (m_weaponType == gmWeaponTypes::WeaponType_MachineGun3)
    m_chargeUpEffect = FindEffect(c_chargeUpEffect, s_ChargingFireEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmMachineGunManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) {
  // The cast relies on the impact pool holding gmMachineGunImpact objects, the kind Startup adds.
  // With none to spare the hit simply shows no impact effect, and an event without a projectile
  // plays at full charge, 1.
  auto* impact = static_cast<gmMachineGunImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  impact->SetImpactData(event.position, event.normal, projectile != nullptr ? projectile->GetCharge() : 1.0f);
  impact->Start(c_impactTime);
}

void gmMachineGunManager::PlayManagedFireSound(gmSoundID sound, const mlVector3D&) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  int slot = -1;
  // The search stops at the first slot that was never used (handle 0) or whose voice has ended.
  for (int i = 0; i < c_fireVoiceCount && slot < 0; ++i) {
    if (m_fireVoices[i] == 0 || !player->IsVoicePlaying(m_fireVoices[i], true)) slot = i;
  }
  if (slot < 0) {
    slot = 0;
    // With all slots busy the lowest handle gives way: for voices 12, 9 and 15, slot 1 is stopped
    // and takes the new sound.
    for (int i = 1; i < c_fireVoiceCount; ++i) {
      if (m_fireVoices[i] < m_fireVoices[slot]) slot = i;
    }
    player->StopVoice(m_fireVoices[slot], true);
  }
  m_fireVoices[slot] = player->PlayVoiceImmediate(sound, 0.0f, false);
}
