/*
 * Turns a body to its opponent, raises the weapon and fires volleys in a cycle of modes, one step
 * per Update(). The usual round is direction check, turn if needed, wait for the weapon, release,
 * end of the shot, delay, and back. Modes read m_twist, which Update() measures again after each
 * step, so they work with the angle left by the step before. A positive fireDuration switches to
 * beams, where m_fireTimer holds the firing animation still. HitCheck() can divert most steps into
 * Mode_HitReaction, which returns to the wait for the weapon.
 */
#include "game/ai/commands/GM_AttackLooping.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace gmAttackLoopingImpl {
constexpr float kPi = 3.14159265f;

// An angle brought into [-pi, pi].
float Wrap(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  // For example, 4.0 comes back as 4.0 - 6.2832 = -2.2832.
  return a;
}
}  // namespace gmAttackLoopingImpl

gmAttackLooping::gmAttackLooping(gmActorSimple* actor) : gmAttackCommand(actor), m_setup(new gmAttackLoopingSetup) {}

gmAttackLooping::~gmAttackLooping() {
  // The controllers are borrowed from the actor and are not deleted.
  delete m_setup;
  delete m_releaseTrigger;
}

int gmAttackLooping::Weapons() const {
  // Bounds the owner's count, so the loops over the weapons stay within c_maxWeapons and a
  // negative count gives none. Slots inside the count may still be null, which the loops test.
  return std::clamp(m_setup->weaponCount, 0, gmAttackLoopingSetup::c_maxWeapons);
}

void gmAttackLooping::Initialise() {
  if (m_initialised) return;
  delete m_releaseTrigger;
  m_releaseTrigger = nullptr;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    m_releaseTrigger = mixer->CreateAnimationTimeTrigger(m_setup->fireAnim, m_setup->releaseTime);
  } else {
    m_fireController = GetAnimController(m_setup->fireAnim);
    // The trigger may stay null when there is no such animation; Mode_AwaitReleaseTrigger then
    // fires at once.
    if (m_fireController != nullptr) m_releaseTrigger = new gmAnimationTimeTrigger(m_fireController, m_setup->releaseTime);
  }
  m_mode = &gmAttackLooping::Mode_Null;
}

bool gmAttackLooping::Start() {
  if (IsActive()) return false;
  m_mode = &gmAttackLooping::Mode_CheckDirection;
  m_stopping = false;
  m_recoveryStarted = false;
  m_aimStarted = false;
  m_aimReady = false;
  m_volleys = 0;
  m_fireTimer = m_setup->fireDuration;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    // The weapon is already up from an earlier run, so m_aimStarted keeps the aim animation from
    // being started again.
    if (mixer->IsPlaying(m_setup->aimHoldAnim) || mixer->IsPlaying(m_setup->fireAnim)) m_aimStarted = m_aimReady = true;
  }
  // The class name is needed: this class's StartCommand() calls Start(), which would find the
  // command active and return false without reaching the base class.
  gmCommandBase::StartCommand();
  return true;
}

void gmAttackLooping::Update(float dt) {
  // Cleared before the mode runs, so Interruptable() reports a shot from that Update() until the
  // next one.
  m_firedThisUpdate = false;
  if (m_setup->fireDuration > 0.0f) m_fireTimer -= dt;
  if (m_mode != nullptr) (this->*m_mode)(dt);
  // Measured after the mode has turned the body, so the next step gets the angle that is still
  // left, and a moving opponent is followed.
  if (IsActive()) UpdateTwist();
}

bool gmAttackLooping::IsMoving() {
  return m_mode == &gmAttackLooping::Mode_Turning || m_mode == &gmAttackLooping::Mode_AwaitWeaponReadyToFire;
}

bool gmAttackLooping::Interruptable() {
  if (m_firedThisUpdate) return true;
  const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  return player != nullptr && player->IsRagdoll();
}

void gmAttackLooping::Stop() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr) return;
  // With the flags cleared, the next wait for the weapon plays the aim animation from the start
  // again.
  m_aimStarted = m_aimReady = false;
  const gmAttackLoopingSetup& s = *m_setup;
  for (int anim : {s.fireAnim, s.aimAnim, s.aimHoldAnim, s.idleAnim, s.extraAnim, s.turnAnimPositive, s.turnAnimNegative})
    mixer->StopAnim(anim);
}

void gmAttackLooping::SnapStop() {
  // Without a mixer, the firing animation's controller is the one thing to halt. Stop() is
  // virtual, so a derived class's version runs here.
  if (GetActor()->GetMixer() != nullptr)
    Stop();
  else if (m_fireController != nullptr)
    m_fireController->SetPlaying(false);
  if (IsActive()) m_mode = &gmAttackLooping::Mode_Null;
}

void gmAttackLooping::DoFire(gmActorWeapon* weapon) {
  m_firedThisUpdate = true;
  weapon->CalculateTarget();
  weapon->Aim();
  // A beam was already begun by FireAll() when the firing animation started, so its release
  // instant ends the fire instead of starting it.
  if (m_setup->fireDuration > 0.0f)
    weapon->UnFire(0.0f);
  else
    weapon->Fire(mlVector3DZero);
}

float gmAttackLooping::MeasureTwist(const gmCommandBase& command) {
  const gmCreatureAI* creature = command.GetActor()->GetAICreature();
  if (creature == nullptr) return 0.0f;
  mlVector3D f = command.GetActor()->GetOrientation().TransformVectorX();
  // Height is dropped here and from the direction below, so an opponent above or below does not
  // change the angle.
  f.z = 0.0f;
  anAnimationActor* node = command.GetAnimActor();
  const mlTransform* t = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  const mlVector3D p = t != nullptr ? t->GetTranslation() : mlVector3DZero;
  mlVector3D d = creature->GetKnowledgeModel()->m_lastKnownPosition - p;
  d.z = 0.0f;
  // An opponent known to stand on the body's own spot, or a body facing straight up: nothing to turn by.
  if (!f.NormaliseSafe() || !d.NormaliseSafe()) return 0.0f;
  // Rounding can bring the product of two unit vectors slightly above 1, for which acos gives NaN;
  // the clamp prevents that.
  const float twist = std::acos(std::clamp(f * d, -1.0f, 1.0f));
  const mlVector3D y = t != nullptr ? t->GetRotation().TransformVector(mlVector3D(0.0f, 1.0f, 0.0f)) : mlVector3D(0.0f, 1.0f, 0.0f);
  // acos gives 0 to pi without a side, so the body's Y axis supplies the sign. Facing (1, 0, 0)
  // with the opponent towards (0, -1, 0), the angle is 1.5708, the product with Y is -1, and the
  // result is -1.5708.
  return d * y < 0.0f ? -twist : twist;
}

void gmAttackLooping::Rotate(float angle) {
  if (anAnimationActor* node = GetAnimActor()) node->Rotate(gxSceneNode::kRotateLocal, mlAxis::Z, angle);
}

// Called after a mode has chosen its successor, so a hit overrides that choice. CheckHitReaction()
// has already started the animation; the flag is reset so that Mode_HitReaction acts once on its
// end.
void gmAttackLooping::HitCheck() {
  if (!CheckHitReaction()) return;
  m_recoveryStarted = false;
  m_mode = &gmAttackLooping::Mode_HitReaction;
}

void gmAttackLooping::FireAll() {
  // Fires without CalculateTarget() or Aim(), unlike DoFire(), and does not set m_firedThisUpdate.
  for (int i = 0; i < Weapons(); ++i)
    if (gmActorWeapon* weapon = m_setup->weapons[i]) weapon->Fire(mlVector3DZero);
}

void gmAttackLooping::Mode_Null(float) {}

void gmAttackLooping::Mode_CheckDirection(float) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (std::fabs(m_twist) <= c_twistLimit) {
    // With a mixer this delay is not spent at once: Mode_AwaitAnimationFinished enters
    // Mode_DummyDelay after the volley without setting one, and uses what stands here.
    m_delay = c_retryDelay;
    m_mode = mixer != nullptr ? &gmAttackLooping::Mode_AwaitWeaponReadyToFire : &gmAttackLooping::Mode_DummyDelay;
  } else {
    m_twistAtTurnStart = m_twist;
    m_turnAnim = m_twist > 0.0f ? m_setup->turnAnimPositive : m_setup->turnAnimNegative;
    if (mixer == nullptr) m_turnController = GetAnimController(m_turnAnim);
    m_turnElapsed = 0.0f;
    // The share of a half turn, but at least a quarter, so small turns are not abrupt. 90 degrees
    // gives 0.5, and a turn animation of 1.2 s then allows 0.6 s; 30 degrees would give 0.17 and
    // is raised to 0.25.
    const float f = std::clamp(std::fabs(m_twistAtTurnStart) / gmAttackLoopingImpl::kPi, 0.25f, 1.0f);
    if (m_turnAnim != -1) {
      float length = 0.0f;
      if (mixer != nullptr)
        length = mixer->GetLength(m_turnAnim);
      else if (m_turnController != nullptr)
        length = m_turnController->GetLength();
      m_turnDuration = f * length;
      if (m_twist > c_turnAnimTwist) {
        if (mixer != nullptr) {
          gmStartAnimDesc desc = c_defaultStartAnimDesc;
          desc.durationScale = f;
          mixer->StartAnim(m_turnAnim, desc);
        } else {
          GetActor()->StartAnim(m_turnAnim, f, false);
        }
      }
    } else {
      // Without a turn animation, turnTimeScale is the time a turn of 180 degrees takes.
      m_turnDuration = f * m_setup->turnTimeScale;
      if (mixer != nullptr) mixer->StartAnim(m_aimStarted ? m_setup->aimHoldAnim : m_setup->idleAnim, c_defaultStartAnimDesc);
    }
    m_mode = &gmAttackLooping::Mode_Turning;
  }
  MarkStopping();
}

void gmAttackLooping::Mode_Turning(float dt) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  const float phase = m_turnDuration > 0.0f ? gmAttackLoopingImpl::Wrap(gmAttackLoopingImpl::kPi * m_turnElapsed / m_turnDuration) : 0.0f;
  // Eases the turn: s grows from 0 at the start to 1 at the end and is the share of the remaining
  // angle turned in this step. Halfway the phase is pi/2 and s is 0.5, so half of what is left is
  // turned. A duration of 0 turns everything at once and avoids the division.
  const float s = m_turnDuration > 0.0f ? 0.5f * (1.0f - std::cos(phase)) : 1.0f;
  Rotate(s * m_twist);
  if (m_turnElapsed > m_turnDuration) {
    // With no turn animation the time alone ends the turn; otherwise the animation must have ended
    // too.
    if (m_turnAnim == -1) {
      if (mixer != nullptr) {
        mixer->StopAnim(m_setup->aimHoldAnim);
        mixer->StopAnim(m_setup->idleAnim);
        mixer->StopAnim(m_setup->extraAnim);
      }
      m_mode = &gmAttackLooping::Mode_AwaitWeaponReadyToFire;
    } else {
      const bool finished = mixer != nullptr ? mixer->FinishesWithinTime(m_turnAnim, dt)
                                             : (m_turnController != nullptr && m_turnController->IsFinished());
      if (finished) m_mode = &gmAttackLooping::Mode_AwaitWeaponReadyToFire;
    }
  }
  HitCheck();
  m_turnElapsed += dt;
  MarkStopping();
}

void gmAttackLooping::Mode_DummyDelay(float dt) {
  m_delay -= dt;
  // With a mixer the direction is checked again before the next volley. Without one,
  // Mode_CheckDirection sends a body that faces its opponent here, so going back there would
  // circle without firing.
  if (m_delay <= 0.0f)
    m_mode = GetActor()->GetMixer() != nullptr ? &gmAttackLooping::Mode_CheckDirection
                                               : &gmAttackLooping::Mode_AwaitWeaponReadyToFire;
  HitCheck();
  MarkStopping();
}

void gmAttackLooping::Mode_AwaitWeaponReadyToFire(float dt) {
  // Looser than the 1 degree of Mode_CheckDirection: 6 degrees goes back for an eased turn, while
  // 3 degrees is simply corrected below in one step.
  if (std::fabs(m_twist) > 5.0f * c_twistLimit) {
    m_mode = &gmAttackLooping::Mode_CheckDirection;
    return;
  }
  Rotate(m_twist);
  // The angle has been used up; Update() measures a new one after this step.
  m_twist = 0.0f;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (m_setup->aimAnim == -1) {
    m_aimStarted = m_aimReady = true;
  } else {
    if (!m_aimStarted) {
      StartAnimation(m_setup->aimAnim);
      m_aimStarted = true;
      m_aimReady = false;
    }
    m_aimReady = AnimationFinishes(m_setup->aimAnim, dt);
  }
  if (m_aimStarted && m_aimReady) {
    gmActorWeapon* first = m_setup->weapons[0];
    // The first weapon alone decides for the whole volley.
    if (first != nullptr && first->IsReadyToFire() && first->PermittedToFire()) {
      if (mixer != nullptr) {
        mixer->StartAnim(m_setup->fireAnim, c_defaultStartAnimDesc);
        mixer->SetPlaybackSpeed(m_setup->fireAnim, m_setup->fireAnimSpeed);
        if (m_setup->fireDuration > 0.0f) {
          m_fireTimer = m_setup->fireDuration;
          // Replaces the speed set just above: the animation stands still while the beam burns,
          // and Mode_AwaitReleaseTrigger lets it run once m_fireTimer is used up.
          mixer->SetPlaybackSpeed(m_setup->fireAnim, 0.0f);
          FireAll();
        }
      } else {
        GetActor()->StartAnim(m_setup->fireAnim, 1.0f, false);
        if (m_setup->fireAnim != -1 && m_fireController != nullptr) m_fireController->SetSpeed(m_setup->fireAnimSpeed);
      }
      // A new volley is under way, so this is no longer a clean moment to stop.
      m_stopping = false;
      if (m_releaseTrigger != nullptr) m_releaseTrigger->Prepare();
      m_mode = &gmAttackLooping::Mode_AwaitReleaseTrigger;
    } else {
      const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
      const float recovery = player != nullptr ? player->GetMorphonData().ragdollExitTimer : 0.0f;
      // The further the player's timer is from 1, the longer the wait: 1.0 gives 0.75 s, while 0,
      // or no player, gives 1.75 s. Beams wait 0 and so leave Mode_DummyDelay on its first step.
      m_delay = c_retryDelay + (1.0f - recovery);
      if (m_setup->fireDuration > 0.0f) m_delay = 0.0f;
      if (m_setup->aimHoldAnim != -1) StartAnimation(m_setup->aimHoldAnim);
      m_mode = &gmAttackLooping::Mode_DummyDelay;
    }
  }
  HitCheck();
}

void gmAttackLooping::Mode_AwaitReleaseTrigger(float) {
  if (m_releaseTrigger != nullptr) m_releaseTrigger->Update();
  // Holds for beams alone, as Start() sets the timer to 0 when fireDuration is 0. The body follows
  // the opponent at full rate while the animation is held.
  if (m_fireTimer > 0.0f) {
    Rotate(m_twist);
    m_twist = 0.0f;
    SetAnimationSpeed(m_setup->fireAnim, 0.0f);
  } else {
    SetAnimationSpeed(m_setup->fireAnim, m_setup->fireAnimSpeed);
  }
  if (m_releaseTrigger == nullptr || m_releaseTrigger->IsTriggered()) {
    for (int i = 0; i < Weapons(); ++i)
      if (gmActorWeapon* weapon = m_setup->weapons[i]) DoFire(weapon);
    ++m_volleys;
    // DoFire() is virtual and may lead to the command being stopped; the test keeps a stopped
    // command from being set going again.
    if (IsActive()) m_mode = &gmAttackLooping::Mode_AwaitAnimationFinished;
    return;
  }
  HitCheck();
}

void gmAttackLooping::Mode_AwaitAnimationFinished(float) {
  // With a mixer the rest of the firing animation is not awaited: the hold animation starts at
  // once and the delay spaces the volleys. Without one, the mode stays until the controller stops
  // playing.
  if (GetActor()->GetMixer() != nullptr) {
    if (m_setup->fireDuration > 0.0f) {
      m_fireTimer = m_setup->fireDuration - m_setup->releaseTime;
      FireAll();
    }
    m_mode = &gmAttackLooping::Mode_DummyDelay;
    StartAnimation(m_setup->aimHoldAnim);
    return;
  }
  if (m_fireController != nullptr && m_fireController->IsPlaying()) {
    HitCheck();
    return;
  }
  m_mode = &gmAttackLooping::Mode_CheckDirection;
  GetActor()->StartAnim(m_setup->aimHoldAnim, 1.0f, false);
}

void gmAttackLooping::Mode_HitReaction(float dt) {
  // The answer is dropped on purpose: asking consumes reports that arrive during the flinch, so
  // they do not start another one after it.
  if (gmCreatureAI* creature = GetActor()->GetAICreature()) creature->GetKnowledgeModel()->NeedToReactToAttack(true);
  const int hit = HitAnimation();
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    if (!m_recoveryStarted && mixer->FinishesWithinTime(hit, dt)) {
      // The flinch has lowered the weapon, so the aim animation must play again before the next
      // volley.
      m_aimStarted = false;
      m_recoveryStarted = true;
      m_mode = &gmAttackLooping::Mode_AwaitWeaponReadyToFire;
    }
  } else {
    const anAnimationController* hitController = GetAnimController(hit);
    if (!m_recoveryStarted && (hitController == nullptr || hitController->FinishesWithinTime(dt))) {
      if (anAnimationController* idle = GetAnimController(m_setup->idleAnim)) {
        idle->SetWeight(1.0f);
        idle->SetPlaying(true);
        idle->SetTime(0.0f);
      }
      m_aimStarted = false;
      m_recoveryStarted = true;
    }
    if (m_recoveryStarted) {
      const anAnimationController* hold = GetAnimController(m_setup->aimHoldAnim);
      const anAnimationController* idle = GetAnimController(m_setup->idleAnim);
      // Compared exactly, so a blend that is still at 0.99 keeps the mode waiting.
      if ((hold != nullptr && hold->GetWeight() == 1.0f) || (idle != nullptr && idle->GetWeight() == 1.0f))
        m_mode = &gmAttackLooping::Mode_AwaitWeaponReadyToFire;
    }
  }
  MarkStopping();
}
