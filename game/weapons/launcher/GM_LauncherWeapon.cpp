/*
 * Fires launcher shots either at once or after a charge. With m_releaseOnFire set, Fire is left to
 * the base class; otherwise Fire begins a charge and UnFire releases the projectile. SetCharge
 * supplies the power, and Update feeds it to the charge effect and the world shake. The effects
 * read blocks that are members here, so WriteGun has to keep those blocks on the gun.
 */
#include "game/weapons/launcher/GM_LauncherWeapon.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/launcher/GM_LauncherProjectile.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

gmLauncherWeapon::gmLauncherWeapon(const gmDataDrivenEffectHandle* charge, const gmDataDrivenEffectHandle* muzzle)
    : m_muzzleInstance(new gmDataDrivenEffectInstance(muzzle, m_muzzleBlock, s_ChargingFireEffectParametersDescription)) {
  // The charge effect is optional and its instance may stay null, hence the tests before each use;
  // the muzzle instance is created in every case.
  if (charge != nullptr) {
    m_chargeInstance = new gmDataDrivenEffectInstance(charge, m_chargeBlock, s_ChargingFireEffectParametersDescription);
    m_chargeBlock.charge = 1.0f;
  }
}

gmLauncherWeapon::~gmLauncherWeapon() {
  delete m_chargeInstance;
  delete m_muzzleInstance;
}

void gmLauncherWeapon::WriteGun(FireBlock& block) const {
  const mlQuaternion q = GetGunOrientation();
  block.position = GetGunPosition();
  block.forward = q.TransformVectorX();
  block.orientation = q;
}

void gmLauncherWeapon::SetCharge(float charge) {
  gmWeaponBase2::SetCharge(charge);
  // Only this copy is clamped; the base class receives the value as passed.
  m_charge = std::clamp(charge, c_minCharge, c_maxCharge);
}

bool gmLauncherWeapon::Fire() {
  if (m_releaseOnFire) return gmWeaponBase2::Fire();
  Note("Fire");
  m_charging = true;
  m_chargeTime = 0.0f;
  // Ends the muzzle effect of the previous shot before the new charge begins.
  m_muzzleInstance->EndEffect();
  if (m_chargeInstance != nullptr) m_chargeInstance->StartEffect();
  const gmWeaponManagerBase2* manager = GetWeaponManager();
  const gmWeaponTypes::WeaponType type = manager != nullptr ? manager->GetWeaponType() : gmWeaponTypes::WeaponType_None;
  gmSoundID left = gmSoundID_None;
  gmSoundID right = gmSoundID_None;
  // Other weapon types charge without a sound from here. Both sides are set together, so testing
  // the left one below is enough.
  if (type == gmWeaponTypes::WeaponType_DarkVitrion) {
    left = gmSoundID_DarkVitrion_Fire;
    right = gmSoundID_DarkVitrion_Fire_R;
  } else if (type == gmWeaponTypes::WeaponType_UltimateSecondary) {
    left = gmSoundID_UltimatePrimary_L;
    right = gmSoundID_UltimatePrimary_R;
  }
  gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance();
  if (left != gmSoundID_None && sounds != nullptr) {
    sounds->PlayVoiceImmediate(left, c_leftPan, false);
    sounds->PlayVoiceImmediate(right, c_rightPan, false);
  }
  return true;
}

int gmLauncherWeapon::UnFire(float time) {
  gmWeaponBase2::UnFire(time);
  // A release without a charge under way does nothing more, so a second UnFire cannot fire again.
  if (m_releaseOnFire || !m_charging) return 0;
  m_charging = false;
  if (m_chargeInstance != nullptr) m_chargeInstance->EndEffect();
  gmWeaponManagerBase2* manager = GetWeaponManager();
  gmWeaponProjectileBase2* projectile = manager != nullptr ? manager->ReserveProjectile() : nullptr;
  // The charge is already over by now, so when no projectile can be had it is spent without a
  // shot.
  if (projectile == nullptr) return 0;
  InitialiseProjectileForFiring(projectile);
  projectile->InitEffects(manager->GetWeaponLevel());
  // Set after Init and InitEffects have run, so neither can rely on this shot's charge power.
  if (auto* launched = dynamic_cast<gmLauncherProjectile*>(projectile)) launched->SetChargePower(m_charge);
  if (!GetReportName().empty())
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmLauncherWeapon: %s releases a shot at charge %.2f\n",
                                                                GetReportName().c_str(), static_cast<double>(m_charge)));
  return 1;
}

void gmLauncherWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  if (projectile == nullptr) return;
  auto* launched = dynamic_cast<gmLauncherProjectile*>(projectile);
  // Has to precede Init, where arc projectiles apply the velocity they were given.
  if (m_inheritOwnerVelocity && launched != nullptr && GetWeaponOwner() != nullptr)
    launched->SetVelocity(true, GetWeaponOwner()->GetVelocity());
  if (launched != nullptr) launched->Init();
  // Follows Init, which initialises the arc; the other way round, that would come on top of the
  // computed trajectory.
  if (m_arcAim) CalculateArtilleryTrajectory(GetWeaponOwner(), projectile->GetLogic());
  // Written before the effect starts, so that it begins at the gun's present place.
  WriteGun(m_muzzleBlock);
  m_muzzleInstance->StartEffect();
}

void gmLauncherWeapon::Update(float dt) {
  // Outside a charge only the muzzle block follows the gun.
  if (m_releaseOnFire || !m_charging) {
    WriteGun(m_muzzleBlock);
    return;
  }
  m_chargeTime += dt;
  WriteGun(m_chargeBlock);
  m_chargeBlock.charge = m_charge;
  if (m_charge > c_shakeCharge) {
    // Rises from 0 at the threshold to 1 at 0.3 above it. At 0.15 above, k is 0.5 and the shake is
    // 0.15 and 0.25 times the scale on Y and Z.
    const float k = (m_charge - c_shakeCharge) * 3.3333333f;
    const float s = m_chargeShakeScale;
    gmScriptRoutines::AddWorldShake(GetGunPosition(), c_shakeNear, c_shakeFar,
                                    mlVector3D(0.0f, 0.3f * s * k, 0.5f * s * k));
  }
}

// Drops a charge under way without releasing a shot, as UnFire then finds m_charging false.
void gmLauncherWeapon::Reset() {
  gmWeaponBase2::Reset();
  m_charging = false;
  m_chargeTime = 0.0f;
  m_muzzleInstance->EndEffect();
  if (m_chargeInstance != nullptr) m_chargeInstance->EndEffect();
}
