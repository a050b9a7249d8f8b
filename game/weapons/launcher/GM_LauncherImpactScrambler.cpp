/*
 * Runs an expanding sphere that applies a hit without damage to the creatures it touches, together
 * with an effect and a looping sound. Start sets the sphere, the collision and the voice going,
 * Update grows them, and the end of the effect ends the impact. The voice handle is the one thing
 * that must be given back, so the destructor, Reset, a restart and the normal end all go through
 * StopVoice.
 */
#include "game/weapons/launcher/GM_LauncherImpactScrambler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/launcher/GM_LauncherImpactAnyHandler.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

gmLauncherImpactScrambler::gmLauncherImpactScrambler(const gmDataDrivenEffectHandle* effect)
    : gmLauncherAreaImpact(new gmLauncherImpactAnyHandler) {
  m_effect = new gmDataDrivenEffectInstance(effect, m_block, s_EMPBlastParametersDescription);
}

gmLauncherImpactScrambler::~gmLauncherImpactScrambler() {
  StopVoice();
}

void gmLauncherImpactScrambler::StopVoice() {
  if (m_voice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_voice, false);
  // 0 stands for no voice. It is cleared even when there is no player, so a stale handle is never
  // used again.
  m_voice = 0;
}

void gmLauncherImpactScrambler::Start(float duration, const mlVector3D& position, const mlQuaternion&) {
  m_time = duration;
  m_block.position = position;
  m_effect->StartEffect();
  m_radius = c_startRadius;
  SetSphere(m_radius);
  EnableCollisionAt(position);
  // A restart without a Reset would otherwise overwrite the handle of a loop that is still
  // playing.
  StopVoice();
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance())
    m_voice = loops->PlayVoice(gmSoundID_Scrambler_Linger, position, true, gmWeaponManagerBase2::c_oneShotPriority,
                               false, false);
}

bool gmLauncherImpactScrambler::Update(float dt) {
  m_radius += c_growthRate * dt;
  // With steps of 0.1 the radius runs 6, 11, 16, 21, 26, so the fifth Update ends the collision,
  // 0.5 s in. The radius itself keeps growing after that, and the sound's minimum distance with
  // it, 13 at that step.
  if (m_radius > c_maxRadius) DisableCollision();
  SetSphere(m_radius);
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (m_voice != 0 && loops != nullptr) loops->SetVoiceMinimumDistance(m_voice, 0.5f * m_radius);
  if (m_effect->GetState() != gmDataDrivenEffectInstance::State_Stopped) return true;
  StopVoice();
  return false;
}

void gmLauncherImpactScrambler::Reset() {
  gmLauncherAreaImpact::Reset();
  StopVoice();
}

void gmLauncherImpactScrambler::HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) {
  // Measures from the contact point, not from the creature's origin; a contact at exactly 25 still
  // counts.
  if (creature == nullptr || (event.GetPosition() - GetCentre()).Magnitude() > c_maxRadius) return;
  gmDamageDetails::Apply(event, event.GetPosition(), gmWeaponTypes::WeaponType_Scrambler,
                         gmWeaponTypes::HitType_Scrambler, 0.0f, m_owner, creature);
}
