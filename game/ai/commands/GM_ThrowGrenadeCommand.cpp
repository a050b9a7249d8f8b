/*
 * Turns the body, plays the throwing clip and fires the weapons at its release instant, as a small
 * state machine held in the member pointer m_mode. Start enters Mode_CheckDirection, which throws
 * at once or goes through Mode_Turning first; Throw then waits in Mode_AwaitReleaseTrigger, and
 * the command goes idle on the update after the release. Update runs one mode per call, so a
 * change of mode takes effect on the next update. The owner must fill the setup before Initialise,
 * which builds the release trigger from it.
 */
#include "game/ai/commands/GM_ThrowGrenadeCommand.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

namespace gmThrowGrenadeCommandImpl {
constexpr float kPi = 3.14159265f;
// Brings an angle into -pi to pi by whole turns: 4.0 becomes about -2.28.
float Wrap(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}
}  // namespace gmThrowGrenadeCommandImpl

gmThrowGrenadeCommand::gmThrowGrenadeCommand(gmActorSimple* actor)
    : gmCommandBase(actor), m_setup(new gmThrowGrenadeSetup) {}

gmThrowGrenadeCommand::~gmThrowGrenadeCommand() {
  // The setup belongs to the command, but the weapons it points to are not deleted with it.
  delete m_setup;
  delete m_releaseTrigger;
}

void gmThrowGrenadeCommand::Initialise() {
  if (m_initialised) return;
  delete m_releaseTrigger;
  m_releaseTrigger = nullptr;
  // Without a mixer the trigger stays null, and the weapons then fire on the first update after
  // Throw.
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    m_releaseTrigger = mixer->CreateAnimationTimeTrigger(m_setup->fireAnim, m_setup->releaseTime);
  m_mode = &gmThrowGrenadeCommand::Mode_Null;
}

bool gmThrowGrenadeCommand::Start(gmPositionable* target) {
  if (IsActive()) return false;
  m_target = target;
  m_mode = &gmThrowGrenadeCommand::Mode_CheckDirection;
  m_stopping = false;
  StartCommand();
  return true;
}

void gmThrowGrenadeCommand::Update(float dt) {
  // Measured before the mode runs, since both the direction check and the turn work from this
  // update's twist.
  if (IsActive()) UpdateAngles(dt);
  if (m_mode != nullptr) (this->*m_mode)(dt);
}

void gmThrowGrenadeCommand::UpdateAngles(float) {
  m_twist = gmAttackLooping::MeasureTwist(*this);
}

// Ends the clips only. The mode is left as it is, so the command stays active; SnapStop is what
// makes it idle.
void gmThrowGrenadeCommand::Stop() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr) return;
  for (int anim : {m_setup->fireAnim, m_setup->turnInPlaceAnim, m_setup->turnAnimPositive, m_setup->turnAnimNegative})
    mixer->StopAnim(anim);
}

void gmThrowGrenadeCommand::SnapStop() {
  Stop();
  if (IsActive()) m_mode = &gmThrowGrenadeCommand::Mode_Null;
}

void gmThrowGrenadeCommand::Throw() {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->StartAnim(m_setup->fireAnim, c_defaultStartAnimDesc);
  if (m_releaseTrigger != nullptr) m_releaseTrigger->Prepare();
  m_mode = &gmThrowGrenadeCommand::Mode_AwaitReleaseTrigger;
}

// The aim comes from the weapon's interest point, not from m_target. That point is pulled back
// towards the actor before CalculateTarget runs: with the target 40 away and a draw of 0.5, r is
// 7.5 and the point ends up 32.5 away. At 30 or nearer it is left alone.
void gmThrowGrenadeCommand::DoFire(gmActorWeapon* weapon) {
  gmActorInterestPointInfo* interest = weapon->GetInterest();
  const mlVector3D e = interest->GetInterestPosition();
  const mlVector3D a = GetActor()->GetPosition();
  mlVector3D along = e - a;
  if (along.MagnitudeSquared() > c_shortThrowSquared) {
    const float r = c_shortMin + c_shortSpread * gmSoundRandom::DrawUnit();
    along.NormaliseSafe();
    interest->SetInterest(e - along * r);
  }
  weapon->CalculateTarget();
  if (auto* ballistic = dynamic_cast<gmActorWeaponBallistic*>(weapon)) {
    ballistic->SetRandomiseTargetInRange(c_spread);
    ballistic->SetLaunchSpeed(c_launchSpeed);
    ballistic->SetApplyBaseRotation(false);
  }
  weapon->Aim();
  weapon->Fire(mlVector3DZero);
}

void gmThrowGrenadeCommand::Mode_Null(float) {}

void gmThrowGrenadeCommand::Mode_CheckDirection(float) {
  if (std::fabs(m_twist) <= gmAttackLooping::c_twistLimit) {
    Throw();
    return;
  }
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  m_twistAtTurnStart = m_twist;
  m_turnAnim = m_twist > 0.0f ? m_setup->turnAnimPositive : m_setup->turnAnimNegative;
  m_turnElapsed = 0.0f;
  // The share of a half turn still to make, at least a quarter: a twist of pi/2 gives 0.5, so a
  // two-second turn clip is given one second, while a twist of 0.3 is raised to 0.25.
  const float f = std::clamp(std::fabs(m_twistAtTurnStart) / gmThrowGrenadeCommandImpl::kPi, 0.25f, 1.0f);
  if (m_turnAnim != -1) {
    m_turnDuration = f * (mixer != nullptr ? mixer->GetLength(m_turnAnim) : 0.0f);
    if (m_twist > gmAttackLooping::c_turnAnimTwist && mixer != nullptr) {
      gmStartAnimDesc desc = c_defaultStartAnimDesc;
      desc.durationScale = f;
      mixer->StartAnim(m_turnAnim, desc);
    }
  } else {
    m_turnDuration = f * m_setup->turnTimeScale;
    if (mixer != nullptr) mixer->StartAnim(m_setup->turnInPlaceAnim, c_defaultStartAnimDesc);
  }
  m_mode = &gmThrowGrenadeCommand::Mode_Turning;
}

void gmThrowGrenadeCommand::Mode_Turning(float dt) {
  const float phase = m_turnDuration > 0.0f ? gmThrowGrenadeCommandImpl::Wrap(gmThrowGrenadeCommandImpl::kPi * m_turnElapsed / m_turnDuration) : 0.0f;
  // Eases from 0 to 1 over the turn, 0.5 at half time. It scales the twist measured this update,
  // not the one at the start, so the last step takes out whatever is left. A duration of zero
  // takes out the whole twist at once.
  const float s = m_turnDuration > 0.0f ? 0.5f * (1.0f - std::cos(phase)) : 1.0f;
  if (anAnimationActor* node = GetAnimActor()) node->Rotate(gxSceneNode::kRotateLocal, mlAxis::Z, s * m_twist);
  if (m_turnElapsed > m_turnDuration) {
    if (m_turnAnim == -1) {
      if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->StopAnim(m_setup->turnInPlaceAnim);
    }
    Throw();
  }
  m_turnElapsed += dt;
}

void gmThrowGrenadeCommand::Mode_AwaitReleaseTrigger(float) {
  if (m_releaseTrigger != nullptr) m_releaseTrigger->Update();
  if (m_releaseTrigger != nullptr && !m_releaseTrigger->IsTriggered()) return;
  // Keeps a count set too high from reading past the weapons array.
  const int count = std::clamp(m_setup->weaponCount, 0, gmThrowGrenadeSetup::c_maxWeapons);
  for (int i = 0; i < count; ++i) {
    gmActorWeapon* weapon = m_setup->weapons[i];
    if (weapon != nullptr && weapon->IsReadyToFire()) DoFire(weapon);
  }
  // Firing may have ended the command through SnapStop; the test keeps it from being revived.
  if (IsActive()) m_mode = &gmThrowGrenadeCommand::Mode_AwaitAnimationFinished;
}

void gmThrowGrenadeCommand::Mode_AwaitAnimationFinished(float) {
  m_mode = &gmThrowGrenadeCommand::Mode_Null;
}
