/*
 * Runs a blast as a growing sphere and rates what it touches by distance from the centre. Start
 * sets the first radius and turns collision on, Update widens the sphere, and contacts come back
 * through the two Hit methods, which ask Rate for damage and hit type. Start already reads the
 * charge and the damage attribute, so both must be set before it. The blast ends by its radius,
 * not by the duration given to Start.
 */
#include "game/weapons/launcher/GM_LauncherImpactCannon.h"

#include "collision/PL_CollisionEvent.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"
#include "game/weapons/launcher/GM_LauncherImpactStoredHandler.h"

gmLauncherImpactCannon::gmLauncherImpactCannon(const gmDataDrivenEffectHandle* effect)
    : gmLauncherAreaImpact(new gmLauncherImpactStoredHandler) {
  m_effect = new gmDataDrivenEffectInstance(effect, m_block, s_ChargingWeaponImpactEffectParametersDescription);
}

void gmLauncherImpactCannon::Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) {
  m_time = duration;
  m_block.position = position;
  m_block.orientation = orientation;
  m_effect->StartEffect();
  // Without a damage attribute the start and the limit are both 1.0 × charge, so the sphere grows
  // for one update and ends at the next, and Rate refuses what it touches.
  m_radius = (m_damage != nullptr ? m_damage->radiusMin : 1.0f) * m_charge;
  SetSphere(m_radius);
  EnableCollisionAt(position);
  m_block.charge = m_charge;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherImpactCannon: a blast at (%.2f, %.2f, %.2f) grows from %.2f to %.2f\n", static_cast<double>(position.x),
      static_cast<double>(position.y), static_cast<double>(position.z), static_cast<double>(m_radius),
      static_cast<double>((m_damage != nullptr ? m_damage->radiusMax : 1.0f) * m_charge)));
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Boom_Near, position);
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Explosion_Low_1, position);
}

bool gmLauncherImpactCannon::Update(float dt) {
  const float limit = (m_damage != nullptr ? m_damage->radiusMax : 1.0f) * m_charge;
  // With radiusMin 2, radiusMax 10, charge 0.5 and dt 0.1 the radius goes 1, 2.5, 4, 5.5, and the
  // fourth update ends the blast because 5.5 is past the limit of 5.
  if (m_radius <= limit) {
    m_block.radius = m_radius;
    m_radius += c_growthRate * dt;
    SetSphere(m_radius);
    return true;
  }
  DisableCollision();
  return false;
}

void gmLauncherImpactCannon::Reset() {
  gmLauncherAreaImpact::Reset();
}

bool gmLauncherImpactCannon::Rate(float d, bool inner, float& damage, int& hit) const {
  if (m_damage == nullptr) return false;
  const float k = m_charge;
  const float rMin = m_damage->radiusMin * k;
  const float rMid = m_damage->radiusMid * k;
  const float dMax = m_damage->damageMax * k;
  const float dMid = m_damage->damageMid * k;
  if (d < rMin) {
    damage = dMax;
    hit = c_blastHit;
    return true;
  }
  // With radii 2 and 4, damageMax 100, damageMid 40 and charge 1, damage is 100 inside 2, 40 + 0.5
  // * 60 = 70 at 2, and climbs to nearly 100 just short of 4.
  if (d < rMid) {
    // Rises towards the middle ring, as the tuning has always played.
    damage = dMid + (d / rMid) * (dMax - dMid);
    hit = c_blastHit;
    return true;
  }
  // A creature in the outer ring still gets a hit with damage 0, so callers must go by the return
  // value and not by the damage.
  if (inner || d >= m_damage->radiusMax * k) return false;
  damage = 0.0f;
  hit = c_pushHit;
  return true;
}

void gmLauncherImpactCannon::HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) {
  if (creature == nullptr) return;
  mlVector3D centre;
  float radius = 0.0f;
  TargetSphere(event, *creature, centre, radius);
  // Measured to the creature's near surface, so d is negative when its sphere holds the blast's
  // centre, and that counts as the innermost ring.
  const float d = (centre - GetCentre()).Magnitude() - radius;
  float damage = 0.0f;
  int hit = 0;
  if (!Rate(d, false, damage, hit)) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherImpactCannon: creature %u reached %.2f out: %.2f damage, hit type 0x%x\n", creature->GetUniqueGenerationID(),
      static_cast<double>(d), static_cast<double>(damage), static_cast<unsigned>(hit)));
  gmDamageDetails::Apply(event, event.GetPosition(), gmWeaponTypes::WeaponType_Cannon,
                         static_cast<gmWeaponTypes::HitType>(hit), damage, m_owner, creature);
}

void gmLauncherImpactCannon::HitTakeDamageBase(const plCollisionEvent& event, gmTakeDamageBase* taker) {
  if (taker == nullptr) return;
  const float d = (event.GetPosition() - GetCentre()).Magnitude();
  float damage = 0.0f;
  int hit = 0;
  if (!Rate(d, true, damage, hit)) return;
  gmDamageDetails::ApplyIncidental(event, event.GetPosition(), gmWeaponTypes::WeaponType_Cannon,
                                   static_cast<gmWeaponTypes::HitType>(hit), damage, m_owner, taker);
}
