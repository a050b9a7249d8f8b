/*
 * Carries a blaster bullet's effect and charge from launch to hit. Setup starts the effect,
 * InitEffects picks the fire sound by weapon type, and UpdateEffects copies the motion's place and
 * orientation into the block the effect was built over. Both impact callbacks meet in Impact,
 * which reaches the manager through the bullet's weapon.
 */
#include "game/weapons/machinegun/GM_MachineGunProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponDirectChargeUpCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace gmMachineGunProjectileImpl {

constexpr gmSoundList::soundPriority c_sidekickFirePriority = 5;

}  // namespace gmMachineGunProjectileImpl

gmMachineGunProjectile::gmMachineGunProjectile(const gmDataDrivenEffectHandle* bullet)
    : m_bullet(new gmDataDrivenEffectInstance(bullet, m_block, s_ChargingProjectileEffectParametersDescription)) {}

gmMachineGunProjectile::~gmMachineGunProjectile() {
  delete m_bullet;
}

bool gmMachineGunProjectile::CreateCollisionDataForChargeUp(const qorString& material) {
  // The ordinary collision data is built first and the charge-up handler set on top of it; if the
  // first part fails, no handler is created.
  if (!CreateCollisionData(material)) return false;
  SetCollisionHandler(new gmWeaponDirectChargeUpCollisionHandler(this));
  return true;
}

void gmMachineGunProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_bullet->StartEffect();
}

void gmMachineGunProjectile::InitEffects(int level) {
  // Without a motion the sound is placed at the origin.
  const mlVector3D position = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  switch (level) {
    case gmWeaponTypes::WeaponType_MachineGun1:
    case gmWeaponTypes::WeaponType_MachineGun2:
      if (manager != nullptr) manager->PlayManagedFireSound(gmSoundID_Brisko_Gun, position);
      break;
    case gmWeaponTypes::WeaponType_MachineGun3:
      if (manager != nullptr) manager->PlayManagedFireSound(gmSoundID_AssaultBlaster_SuperHeavy, position);
      break;
    // This type goes straight to the one-shot player, at the bullet's position and with its own
    // priority, so it neither needs a manager nor takes one of the manager's shared voice slots.
    case gmWeaponTypes::WeaponType_MachineGun1S:
      if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
        player->PlayVoice(gmSoundID_Zapkin_Gun, position, false, gmMachineGunProjectileImpl::c_sidekickFirePriority,
                          false, false);
      break;
    default:  // the ultimate primary fires silently
      break;
  }
}

void gmMachineGunProjectile::UpdateEffects() {
  const gmWeaponLogic2* logic = GetLogic();
  if (logic == nullptr) return;
  // The bullet flies nose first along its local X axis, which is the matrix's first row; back is
  // the same axis reversed.
  const mlVector3D forward = logic->GetMatrix().row0;
  m_block.position = logic->GetPosition();
  m_block.forward = forward;
  m_block.back = forward * -1.0f;
  m_block.orientation = logic->GetOrientation();
}

void gmMachineGunProjectile::EndEffects() {
  m_bullet->EndEffect();
}

void gmMachineGunProjectile::SetCharge(float charge) {
  // The charge is kept twice, here for the manager to read at the hit and in the block for the
  // bullet's effect, so a change has to go through this method to keep them equal.
  m_charge = charge;
  m_block.charge = charge;
}

void gmMachineGunProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck) {
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMachineGunProjectile: %s strikes %s at (%.2f, %.2f, %.2f)\n",
      manager != nullptr ? gmWeaponTypes::GetWeaponStringFromType(manager->GetWeaponType()) : "a shot", struck,
      static_cast<double>(event.position.x), static_cast<double>(event.position.y),
      static_cast<double>(event.position.z)));
  // The bullet passes itself along so that the impact can take its charge. A bullet without a
  // weapon or manager starts no impact, but its own effect still ends.
  if (manager != nullptr) manager->ApplyImpact(event, this);
  EndEffects();
}

void gmMachineGunProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "the world");
}

void gmMachineGunProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "an object");
}
