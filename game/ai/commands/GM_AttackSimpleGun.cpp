/*
 * Fires a burst of volleys as a state machine that runs one mode per Update. A volley waits for
 * the first weapon, starts the firing animation, may hold it still while the weapons charge,
 * releases them on the time trigger and waits for the animation to end; then the loop mode begins
 * another volley or stops. A hit can divert it into a reaction mode that leads back to waiting for
 * the weapon. Animations go through the actor's mixer when it has one and through single
 * controllers otherwise. The setup has to be filled in before Initialise, and Initialise has to
 * run before Start.
 */
#include "game/ai/commands/GM_AttackSimpleGun.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

gmAttackSimpleGun::gmAttackSimpleGun(gmActorSimple* actor)
    : gmAttackCommand(actor), m_setup(new gmAttackSimpleGunSetup) {}

// The setup and the trigger belong to the command; the weapons the setup points to do not.
gmAttackSimpleGun::~gmAttackSimpleGun() {
  delete m_setup;
  delete m_fireTrigger;
}

void gmAttackSimpleGun::Initialise() {
  if (m_initialised) return;
  // With no firing animation there is no trigger, and the release mode then fires on its first
  // frame.
  if (m_setup->fireAnim != -1 && m_fireTrigger == nullptr) {
    if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
      m_fireTrigger = mixer->CreateAnimationTimeTrigger(m_setup->fireAnim, m_setup->releaseTime);
    } else if (anAnimationController* controller = GetAnimController(m_setup->fireAnim)) {
      m_fireTrigger = new gmAnimationTimeTrigger(controller, m_setup->releaseTime);
    }
    if (m_fireTrigger == nullptr) qorFatalErrorMinimal();
  }
  m_mode = &gmAttackSimpleGun::Mode_Null;
}

bool gmAttackSimpleGun::Start() {
  // Before Initialise the mode pointer is null, which IsActive counts as active, so Start is
  // refused until Initialise has run.
  if (IsActive()) return false;
  // Copied, so a change to the setup during a burst counts only from the next start. With 0 or
  // less the first Update stops the command without a shot.
  m_shotsLeft = m_setup->shotCount;
  m_mode = &gmAttackSimpleGun::Mode_ShootLoop;
  return StartCommand();
}

void gmAttackSimpleGun::Update(float dt) {
  if (m_mode != nullptr) (this->*m_mode)(dt);
}

// Also the normal end of a burst, called by the loop mode once no volleys are left.
void gmAttackSimpleGun::SnapStop() {
  if (!IsActive()) return;
  for (int i = 0; i < m_setup->weaponCount && i < gmAttackSimpleGunSetup::c_maxWeapons; ++i)
    if (m_setup->weapons[i] != nullptr) m_setup->weapons[i]->Reset();
  m_mode = &gmAttackSimpleGun::Mode_Null;
}

bool gmAttackSimpleGun::HitReactionCheck() {
  if (!CheckHitReaction()) return false;
  // Cleared for each hit, so that the recovery animation is started afresh after the reaction.
  m_recoveryStarted = false;
  m_mode = &gmAttackSimpleGun::Mode_HitReaction;
  return true;
}

// The mixer is held by a playback speed of zero and resumes at the setup's speed, not at 1.0; a
// controller is simply paused.
void gmAttackSimpleGun::HoldFireAnimation(bool hold) {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->SetPlaybackSpeed(m_setup->fireAnim, hold ? 0.0f : m_setup->fireAnimSpeed);
  } else if (m_setup->fireAnim != -1) {
    if (anAnimationController* controller = GetAnimController(m_setup->fireAnim)) controller->SetPaused(hold);
  }
}

void gmAttackSimpleGun::Mode_Null(float) {}

void gmAttackSimpleGun::Mode_ShootLoop(float) {
  if (m_shotsLeft > 0)
    m_mode = &gmAttackSimpleGun::Mode_AwaitWeaponReadyToFire;
  else
    SnapStop();
}

void gmAttackSimpleGun::Mode_AwaitWeaponReadyToFire(float) {
  gmActorWeapon* first = m_setup->weapons[0];
  // Only the first weapon is asked; the second fires along with it whatever its state. With the
  // first slot empty the volley keeps waiting.
  if (first == nullptr || !first->IsReadyToFire() || !first->PermittedToFire()) return;
  StartAnimation(m_setup->fireAnim);
  if (GetActor()->GetMixer() != nullptr || m_setup->fireAnim != -1) SetAnimationSpeed(m_setup->fireAnim, m_setup->fireAnimSpeed);
  if (m_fireTrigger != nullptr) m_fireTrigger->Prepare();
  if (m_setup->chargeTime <= 0.0f) {
    m_mode = &gmAttackSimpleGun::Mode_AwaitReleaseTrigger;
    return;
  }
  // With a charge, Fire is called here at the start of the charge, and UnFire follows at the
  // release.
  for (int i = 0; i < m_setup->weaponCount; ++i) {
    gmActorWeapon* weapon = m_setup->weapons[i];
    if (weapon == nullptr) continue;
    weapon->CalculateTarget();
    weapon->Aim();
    weapon->Fire(m_fireOffset);
  }
  m_chargeTimer = m_setup->chargeTime;
  m_mode = &gmAttackSimpleGun::Mode_StartChargeUp;
}

// Takes an Update of its own, so the animation is held one Update after it was started, and the
// charge timer does not run down in this one.
void gmAttackSimpleGun::Mode_StartChargeUp(float) {
  HoldFireAnimation(true);
  m_mode = &gmAttackSimpleGun::Mode_AwaitChargeUp;
}

void gmAttackSimpleGun::Mode_AwaitChargeUp(float dt) {
  m_chargeTimer -= dt;
  // Targets are worked out again on every charging frame, so the aim is kept up to date until the
  // release.
  for (int i = 0; i < m_setup->weaponCount; ++i) {
    if (gmActorWeapon* weapon = m_setup->weapons[i]) {
      weapon->CalculateTarget();
      weapon->Aim();
    }
  }
  if (m_chargeTimer <= 0.0f) {
    HoldFireAnimation(false);
    m_mode = &gmAttackSimpleGun::Mode_AwaitReleaseTrigger;
  }
}

void gmAttackSimpleGun::Mode_AwaitReleaseTrigger(float) {
  if (m_fireTrigger != nullptr) m_fireTrigger->Update();
  if (m_fireTrigger == nullptr || m_fireTrigger->IsTriggered()) {
    for (int i = 0; i < m_setup->weaponCount; ++i) {
      gmActorWeapon* weapon = m_setup->weapons[i];
      if (weapon == nullptr) continue;
      weapon->CalculateTarget();
      weapon->Aim();
      // Has to make the same choice as the waiting mode: charged weapons were already fired there,
      // so here they are only let go.
      if (m_setup->chargeTime <= 0.0f)
        weapon->Fire(m_fireOffset);
      else
        weapon->UnFire(0.0f);
    }
    // Counted at the release, so a volley interrupted before it is not spent: with 2 left, a hit
    // during the wait still leaves 2.
    --m_shotsLeft;
    m_mode = &gmAttackSimpleGun::Mode_AwaitAnimationFinished;
    return;
  }
  HitReactionCheck();
}

void gmAttackSimpleGun::Mode_AwaitAnimationFinished(float dt) {
  if (m_setup->fireAnim == -1) {
    m_mode = &gmAttackSimpleGun::Mode_ShootLoop;
    return;
  }
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    // Moves on when the end falls within this frame's time, rather than waiting to see the
    // animation finished.
    if (mixer->FinishesWithinTime(m_setup->fireAnim, dt)) m_mode = &gmAttackSimpleGun::Mode_ShootLoop;
    return;
  }
  const anAnimationController* controller = GetAnimController(m_setup->fireAnim);
  // A missing controller counts as finished, so the burst cannot hang on it.
  if (controller == nullptr || controller->IsFinished()) {
    m_mode = &gmAttackSimpleGun::Mode_ShootLoop;
    return;
  }
  HitReactionCheck();
}

// Works in two stages: it waits for the hit animation to end, then starts the recovery and waits
// until that is fully blended in. Without a recovery animation the first stage is enough.
void gmAttackSimpleGun::Mode_HitReaction(float) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  const int hit = HitAnimation();
  bool hitPlaying = false;
  if (mixer != nullptr) {
    hitPlaying = mixer->IsPlaying(hit);
  } else if (const anAnimationController* controller = GetAnimController(hit)) {
    hitPlaying = controller->IsPlaying();
  }
  const int recovery = m_setup->recoveryAnim;
  if (recovery == -1) {
    if (!hitPlaying) m_mode = &gmAttackSimpleGun::Mode_AwaitWeaponReadyToFire;
    return;
  }
  if (!m_recoveryStarted && !hitPlaying) {
    if (mixer != nullptr || GetAnimController(recovery) != nullptr) StartAnimation(recovery);
    m_recoveryStarted = true;
  }
  if (m_recoveryStarted) {
    // Starts at full weight, so that with neither a mixer nor a controller the recovery counts as
    // done at once.
    float weight = 1.0f;
    if (mixer != nullptr) {
      weight = mixer->GetWeight(recovery);
    } else if (const anAnimationController* controller = GetAnimController(recovery)) {
      weight = controller->GetWeight();
    }
    if (weight == 1.0f) m_mode = &gmAttackSimpleGun::Mode_AwaitWeaponReadyToFire;
  }
}
