/*
 * Fires homing missiles and drives the muzzle flash of their launcher. Update keeps the flash's
 * block on the gun, while InitialiseProjectileForFiring aims a pooled missile, chooses its target,
 * and starts the flash and the launch sound. The target set by the holder is the default, and a
 * player's launcher replaces it when the robot's aim finds a creature.
 */
#include "game/weapons/homingmissile/GM_HomingMissileWeapon.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/homingmissile/GM_HomingMissileProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_HomingMissile.h"

gmHomingMissileWeapon::gmHomingMissileWeapon(const gmDataDrivenEffectHandle* fire, gmWeaponLogicAttribute* attribute)
    : gmWeaponBase2(attribute),
      m_fire(new gmDataDrivenEffectInstance(fire, m_block, s_FireEffectParametersDescription)) {}

gmHomingMissileWeapon::~gmHomingMissileWeapon() {
  delete m_fire;
}

void gmHomingMissileWeapon::Update(float) {
  const mlQuaternion q = GetGunOrientation();
  m_block.position = GetGunPosition();
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
}

void gmHomingMissileWeapon::Reset() {
  // Ending the flash and dropping the target together keeps a reset launcher from firing at a
  // creature chosen earlier.
  m_fire->EndEffect();
  m_target = nullptr;
}

void gmHomingMissileWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  auto* missile = dynamic_cast<gmHomingMissileProjectile*>(projectile);
  // A projectile of another class gets the base weapon's plain initialisation, without flash or
  // homing.
  if (missile == nullptr) {
    gmWeaponBase2::InitialiseProjectileForFiring(projectile);
    return;
  }
  gmWeaponManagerBase2* manager = GetWeaponManager();
  const mlVector3D position = GetGunPosition();
  const mlQuaternion q =
      GetGunOrientation() * (manager != nullptr ? manager->GetInaccuracyOrientation() : mlQuaternionIdentity);
  // The weapon is set first, since the missile reaches its manager through it when it explodes.
  missile->SetWeapon(this);
  missile->Setup(position, q);
  // The flash starts along the scattered direction of this shot; the next Update puts it back on
  // the gun's own orientation.
  m_block.position = position;
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
  missile->SetTarget(m_target);
  // A launcher without a manager counts as level 2, so it makes no aim pick and uses the launch
  // sound that is not the player's.
  const int level = manager != nullptr ? manager->GetWeaponLevel() : 2;
  const bool players = level == 0 || level == 1;
  if (players) {
    const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
    const auto* tuning = attribute != nullptr
                             ? dynamic_cast<const gmWeaponLogicAttribute_HomingMissile*>(attribute->logicAttribute)
                             : nullptr;
    const auto* robot = dynamic_cast<const gmMorphonCreature*>(GetWeaponOwner());
    if (tuning != nullptr && robot != nullptr) {
      // The search distance is the weapon's range times its lock scale. When nothing is found, the
      // holder's target set above stays in place.
      if (gmCreatureBase* aimed =
              robot->PickTargetByAimDirection(tuning->tgtLckRngScale * tuning->GetRange(), c_aimCosine, position, true))
        missile->SetTarget(aimed);
    }
  }
  // Read back from the logic for the log alone; -1 stands for no target or one without initial
  // data.
  const gmCreatureBase* target = missile->GetHomingLogic() != nullptr ? missile->GetHomingLogic()->GetTarget() : nullptr;
  const mlVector3D heading = q.TransformVectorX();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmHomingMissileWeapon: a missile leaves (%.2f, %.2f, %.2f) heading (%.2f, %.2f, %.2f) for creature %d\n",
      static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z),
      static_cast<double>(heading.x), static_cast<double>(heading.y), static_cast<double>(heading.z),
      target != nullptr && target->GetInitialData() != nullptr ? target->GetInitialData()->GetObjectID() : -1));
  m_fire->StartEffect();
  gmWeaponManagerBase2::PlayOneShot(players ? gmSoundID_HomingMissile_Launch_Player : gmSoundID_HomingMissile_Launch,
                                    position, 2);
}
