/*
 * Runs a four-strike sword attack as a state machine over one animation. State 0 starts the
 * animation, states 1 to 4 are the strikes, and state 5 ends the command on the following update.
 * Triggers timed on the animation switch the blade on and end the first three strikes, and each of
 * those ends also checks whether the enemy is still worth attacking. Update reads the triggers
 * first, then runs the state, and only then moves the body, so a movement sees the state reached
 * in the same frame.
 */
#include "game/ai/commands/GM_MeleeBarrageCommand.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/enemies/commands/GM_SlideHelper.h"

namespace {

// The first axis of the placement's transform without its scale.
mlVector3D BarrageFacing(const gmCreatureBase& creature) {
  return creature.GetOrientation().TransformVectorX();
}
}  // namespace

gmMeleeBarrageCommand::gmMeleeBarrageCommand(gmActorSimple* actor, const gmMeleeBarragePublicData* data)
    : gmMeleeSwordCommand(actor, data, c_name), m_data(data) {}

gmMeleeBarrageCommand::~gmMeleeBarrageCommand() = default;

void gmMeleeBarrageCommand::Initialise() {
  m_moveMode = MoveMode_None;
  m_swordOn = false;
  InitialiseSword([this](gmAnimationMixer& mixer) {
    const int a = m_data->barrageAnim;
    m_strikeEnd[0] = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->strike1EndTime);
    m_strikeEnd[1] = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->strike2EndTime);
    m_strikeEnd[2] = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->strike3EndTime);
    m_stepTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->stepTime);
    m_lungeStartTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->lungeStartTime);
    m_lungeEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->lungeEndTime);
    m_swordOnTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->swordOnTimes[0]);
  });
}

bool gmMeleeBarrageCommand::Interruptable() {
  if (!m_active) return true;
  if (m_state == 3 || m_state == 4) return false;
  if (m_state == 1 || m_state == 2) return !m_swordOn;
  return true;
}

bool gmMeleeBarrageCommand::StartCommand() {
  // Tested before anything changes: the lines below reset the move mode and switch the blade off,
  // which would spoil a barrage already under way.
  if (m_active) return false;
  m_moveMode = MoveMode_None;
  EnableSwordCollision(false);
  BeginStart();
  // The previous barrage may have left this trigger at a later strike's time, so it goes back to
  // the first.
  if (m_swordOnTrigger != nullptr) m_swordOnTrigger->SetTriggerTime(m_data->swordOnTimes[0]);
  gmMeleeSwordHelper::Arm(m_stepTrigger.get());
  gmMeleeSwordHelper::Arm(m_lungeStartTrigger.get());
  gmMeleeSwordHelper::Arm(m_lungeEndTrigger.get());
  m_sword.Say("starts a barrage");
  return FinishStart();
}

void gmMeleeBarrageCommand::EnableSwordCollision(bool on) {
  m_swordOn = on;
  if (on) {
    // The blow is chosen from m_state, so the state must already be 4 when the heavy strike's
    // blade comes on.
    if (!m_sword.IsSwordOn()) m_sword.SwordOn(m_state == 4 ? gmMeleeSwordHelper::c_heavyAttack : 0);
  } else {
    m_sword.SwordOff();
  }
}

void gmMeleeBarrageCommand::DoSwordCollision() {
  if (m_swordOn && m_sword.IsSwordOn()) m_sword.SwordOn(0);
}

void gmMeleeBarrageCommand::CheckEnemyPosition() {
  const gmCreatureBase* enemy = m_sword.Enemy();
  const gmCreatureBase* self = GetActor()->GetCreature();
  if (enemy == nullptr || self == nullptr) {
    SnapStop();
    return;
  }
  const mlVector3D towards = enemy->GetPosition() - GetActor()->GetPosition();
  const float distance = towards.Magnitude();
  // The distance is measured from the actor's position, the angle below from the creature's, both
  // with height included.
  if (distance > c_giveUpDistance) {
    m_sword.Say("gives up the barrage: the enemy is %.2f away", static_cast<double>(distance));
    SnapStop();
    return;
  }
  const mlVector3D to = enemy->GetPosition() - self->GetPosition();
  const float length = to.Magnitude();
  // Cosine of the angle between facing and enemy. An enemy 3 ahead and 4 aside gives 3 / 5 = 0.6
  // and the barrage goes on; 2 ahead and 4 aside gives about 0.45, below 0.5, and it ends. An
  // enemy on the very same spot counts as straight ahead.
  const float cosine = length > 0.0f ? (BarrageFacing(*self) * to) / length : 1.0f;
  if (cosine < c_giveUpCosine) {
    m_sword.Say("gives up the barrage: the enemy is off his facing (cos %.3f)", static_cast<double>(cosine));
    SnapStop();
  }
}

void gmMeleeBarrageCommand::Update(float dt) {
  gmAnimationMixer* mixer = BeginUpdate(dt);
  if (mixer == nullptr) return;
  // The answers are kept in members because both the switch and DoTranslation act on them in this
  // frame.
  m_stepFired = gmMeleeSwordHelper::Fired(m_stepTrigger.get());
  m_lungeStartFired = gmMeleeSwordHelper::Fired(m_lungeStartTrigger.get());
  m_lungeEndFired = gmMeleeSwordHelper::Fired(m_lungeEndTrigger.get());
  m_swordOnFired = gmMeleeSwordHelper::Fired(m_swordOnTrigger.get());
  if (const gmCreatureBase* enemy = m_sword.Enemy()) m_sword.TurnTowards(enemy->GetPosition(), dt);
  switch (m_state) {
    case 0:
      EnableSwordCollision(false);
      gmMeleeSwordHelper::StartAnim(*mixer, m_data->barrageAnim);
      gmMeleeSwordHelper::Arm(m_strikeEnd[0].get());
      m_state = 1;
      break;
    case 1:
    case 2:
    case 3: {
      // States count from 1, the arrays from 0: state 3 is strike index 2.
      const int strike = m_state - 1;
      if (m_swordOnFired && !m_swordOn) {
        EnableSwordCollision(true);
        m_sword.Say("strike %d", m_state);
        // One trigger serves all four strikes, so each strike sets it to the next one's time.
        // State 1 loads swordOnTimes[1], and state 3 loads swordOnTimes[3] for the heavy strike.
        if (m_swordOnTrigger != nullptr) m_swordOnTrigger->SetTriggerTime(m_data->swordOnTimes[strike + 1]);
      }
      if (gmMeleeSwordHelper::Fired(m_strikeEnd[strike].get())) {
        // Only three strikes have an end trigger; the fourth lasts until FinishInto reports the
        // animation's end.
        if (strike < 2) gmMeleeSwordHelper::Arm(m_strikeEnd[strike + 1].get());
        ++m_state;
        EnableSwordCollision(false);
        // Comes last because it may stop the whole command, after which the blade and state must
        // not be touched here.
        CheckEnemyPosition();
      }
      break;
    }
    case 4:
      if (m_swordOnFired && !m_swordOn) {
        EnableSwordCollision(true);
        m_sword.Say("strike 4, the heavy one");
      }
      if (gmMeleeSwordHelper::FinishInto(*mixer, m_data->barrageAnim, m_data->recoverAnim, dt)) {
        m_state = 5;
        EnableSwordCollision(false);
      }
      break;
    case 5:
      SnapStop();
      break;
    default:
      gmMeleeSwordHelper::BadState(c_name, m_state);
  }
  // The switch may have ended the command, through CheckEnemyPosition or state 5; a stopped
  // command must not move the body or feed the trail.
  if (!m_active) return;
  DoTranslation(dt);
  DoSwordCollision();
  UpdateMotionBlurFX(gmMeleeSwordHelper::Progress(*mixer, m_data->barrageAnim, m_elapsed));
}

void gmMeleeBarrageCommand::DoTranslation(float dt) {
  m_moving = m_active;
  if (m_state != 3 && m_state != 4) return;
  // The mode outlives the frame its trigger fired in: a lunge goes on each frame until the end
  // trigger clears it, while a step clears itself after one jump.
  if (m_stepFired)
    m_moveMode = MoveMode_Step;
  else if (m_lungeStartFired)
    m_moveMode = MoveMode_Lunge;
  else if (m_lungeEndFired)
    m_moveMode = MoveMode_None;
  gmActorSimple* actor = GetActor();
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  if (m_moveMode == MoveMode_Step) {
    node->SetPosition(actor->GetPosition() + gmSlideHelper::Forward(*actor) * c_stepDistance);
    m_moveMode = MoveMode_None;
  } else if (m_moveMode == MoveMode_Lunge) {
    const float window = m_data->lungeEndTime - m_data->lungeStartTime;
    // Spreads the lunge evenly over its window. With a window of 0.5 and a dt of 0.02 each frame
    // moves 7.1 / 0.5 * 0.02 = 0.284, and 25 frames make up 7.1. An empty window gives no lunge,
    // which also avoids dividing by zero.
    if (window > 0.0f)
      node->SetPosition(actor->GetPosition() + gmSlideHelper::Forward(*actor) * (c_lungeDistance / window * dt));
  }
}

void gmMeleeBarrageCommand::UpdateMotionBlurFX(float progress) {
  m_sword.FeedTrail(progress);
}

void gmMeleeBarrageCommand::SnapStop() {
  if (!m_active) return;
  m_swordOn = false;
  StopSword({m_data->barrageAnim, m_data->recoverAnim}, c_finalState);
  m_moveMode = MoveMode_None;
}
