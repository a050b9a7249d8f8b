/*
 * Drives a pull through growing, holding and shrinking phases, advanced by Update, while contacts
 * become damage records in HitCreatureBase. The radius ties the two together: Update changes it,
 * and it sets both the reach of the shake and how deep a creature counts as lying. Start also
 * plays a looping sound, whose handle is given back through Reset or the destructor.
 */
#include "game/weapons/launcher/GM_LauncherImpactDarkVitrion.h"

#include "collision/PL_CollisionEvent.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/launcher/GM_LauncherImpactAnyHandler.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

gmLauncherImpactDarkVitrion::gmLauncherImpactDarkVitrion(const gmDataDrivenEffectHandle* effect)
    : gmLauncherAreaImpact(new gmLauncherImpactAnyHandler) {
  m_effect = new gmDataDrivenEffectInstance(effect, m_block, s_ChargingWeaponImpactEffectParametersDescription);
}

gmLauncherImpactDarkVitrion::~gmLauncherImpactDarkVitrion() {
  StopVoice();
}

void gmLauncherImpactDarkVitrion::StopVoice() {
  if (m_voice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_voice, false);
  m_voice = 0;
}

void gmLauncherImpactDarkVitrion::Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) {
  m_time = duration;
  m_block.position = position;
  m_block.orientation = orientation;
  m_effect->StartEffect();
  // The old sound is stopped first, since m_voice is about to be overwritten and a second Start
  // would lose its handle.
  StopVoice();
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance())
    m_voice = loops->PlayVoice(gmSoundID_DarkVitrion_Hover, position, true, gmWeaponManagerBase2::c_oneShotPriority,
                               false, false);
  EnableCollisionAt(position);
  m_radius = 0.0f;
  SetSphere(m_radius);
  m_phase = Phase_Growing;
}

void gmLauncherImpactDarkVitrion::Shake(const mlVector3D& amplitude) const {
  gmScriptRoutines::AddWorldShake(m_block.position.Get(), 0.5f * m_radius, m_radius, amplitude);
}

bool gmLauncherImpactDarkVitrion::Update(float dt) {
  m_lastFrameTime = dt;
  switch (m_phase) {
    case Phase_Growing:
      m_radius += c_growthRate * dt;
      // At charge 0.5 the limit is 20, passed after about 1 second; the step that passes it still
      // resizes the sphere, which keeps that size while holding.
      if (m_radius > m_radiusFactor * m_charge) m_phase = Phase_Holding;
      m_block.radius = m_radius;
      m_block.charge = m_charge;
      SetSphere(m_radius);
      Shake(mlVector3D(0.0f, 0.1f, 0.3f));
      return true;
    case Phase_Holding:
      // The duration is spent only in this phase, so at charge 1 with a duration of 3 the whole
      // pull lasts about 2 + 3 + 1.95 seconds.
      m_time -= dt;
      if (m_time <= 0.0f) m_phase = Phase_Shrinking;
      Shake(mlVector3D(0.0f, 0.3f, 0.6f));
      return true;
    case Phase_Shrinking:
      m_radius -= c_growthRate * dt;
      if (m_radius <= c_endRadius) m_phase = Phase_Done;
      m_block.radius = m_radius;
      m_block.charge = m_charge;
      SetSphere(m_radius);
      Shake(mlVector3D(0.0f, 0.08f, 0.3f));
      return true;
    // The last shrinking step still returns true, so the reset falls on the update after it; an
    // impact that was never started ends here at once.
    default:
      Reset();
      return false;
  }
}

void gmLauncherImpactDarkVitrion::Reset() {
  gmLauncherAreaImpact::Reset();
  StopVoice();
}

void gmLauncherImpactDarkVitrion::HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) {
  if (creature == nullptr) return;
  mlVector3D centre;
  float r = 0.0f;
  TargetSphere(event, *creature, centre, r);
  const mlVector3D middle = GetCentre();
  const float dist = (centre - middle).Magnitude();
  const float k2 = m_charge * m_charge;
  gmDamageDetails record;
  // Tested from the deepest case outwards, because a creature wholly inside would pass the later
  // tests too. With m_radius 10, r 1 and charge 1, a dist of 8 gives 2.0, 9.5 gives 1.4, 10.5
  // gives 1.2 and 11 gives nothing.
  if (m_radius > dist + r) {
    record.hitType = c_engulfedHit;
    record.carriedObject = this;
    record.amount = 1.0f + k2;
  } else if (m_radius > dist) {
    record.hitType = gmWeaponTypes::HitType_Bullet;
    record.amount = 0.4f + k2;
  } else if (m_radius > dist - r) {
    record.hitType = gmWeaponTypes::HitType_Bullet;
    record.amount = 0.2f + k2;
  } else {
    return;
  }
  record.attacker = m_owner;
  record.weaponOwner = m_owner;
  record.victim = creature;
  record.weaponType = gmWeaponTypes::WeaponType_DarkVitrion;
  record.position = middle;
  record.direction = gmDamageDetails::DirectionBetween(centre, middle);
  record.pushStrength = 1.0f;
  creature->TakeDamage(record);
}
