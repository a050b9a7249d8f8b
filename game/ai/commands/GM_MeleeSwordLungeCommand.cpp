/*
 * Drives the lunge through the states of m_state: run-up, thrust, held pose, then recovery through
 * RecoverOrEnd. Two time triggers end the first stages, but the held pose ends by distance, so its
 * length depends on how far the body has to dash. DoTranslation follows the switch each frame and
 * picks running or dashing speed from the state just set.
 */
#include "game/ai/commands/GM_MeleeSwordLungeCommand.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include <cmath>

gmMeleeSwordLungeCommand::gmMeleeSwordLungeCommand(gmActorSimple* actor, const gmMeleeSwordLungePublicData* data)
    : gmMeleeSwordCommand(actor, data, c_name), m_data(data) {}

gmMeleeSwordLungeCommand::~gmMeleeSwordLungeCommand() = default;

void gmMeleeSwordLungeCommand::Initialise() {
  InitialiseSword([this](gmAnimationMixer& mixer) {
    m_runEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->runAnim, m_data->runEndTime);
    m_holdTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->thrustAnim, m_data->thrustHoldTime);
  });
}

bool gmMeleeSwordLungeCommand::Interruptable() {
  return InterruptableOutside(5);
}

bool gmMeleeSwordLungeCommand::StartCommand() {
  return StartAimed("lunges", c_dashSpeed, c_standOff);
}

void gmMeleeSwordLungeCommand::Update(float dt) {
  gmAnimationMixer* mixer = BeginUpdate(dt);
  if (mixer == nullptr) return;
  const gmCreatureBase* enemy = m_sword.Enemy();
  // Without an enemy the last target point stands in, so the turn and the run-up still have
  // somewhere to aim.
  const mlVector3D enemyAt = enemy != nullptr ? enemy->GetPosition() : m_targetPosition;
  switch (m_state) {
    case 0:
      Open(*mixer, m_data->runAnim, m_runEndTrigger.get(), enemyAt, dt);
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(m_runEndTrigger.get())) {
        m_sword.TurnTowards(enemyAt, dt);
        m_sword.Retarget(c_dashSpeed, c_standOff, m_targetPosition, dt);
        mixer->StopAnim(m_data->runAnim);
        gmMeleeSwordHelper::StartAnim(*mixer, m_data->thrustAnim);
        gmMeleeSwordHelper::Arm(m_holdTrigger.get());
        m_state = 2;
      }
      break;
    case 2:
      FaceTargetWhileAway(dt);
      m_sword.DashBlur();
      if (gmMeleeSwordHelper::Fired(m_holdTrigger.get())) {
        // Speed 0 freezes the pose. It has to be set back to 1 on every way out, here on arrival
        // and in SnapStop, or the thrust would never play to its end.
        mixer->SetPlaybackSpeed(m_data->thrustAnim, 0.0f);
        m_state = 3;
      }
      break;
    case 3:
      m_sword.UpdateEffectSwitcher();
      m_sword.SwordOn(gmMeleeSwordHelper::c_heavyAttack);
      // DoTranslation runs after this test, so the distance is the one left by the previous
      // frame's movement. Height does not count.
      if (std::sqrt(gmScriptRoutines::DistPointsSquared2D(GetActor()->GetPosition(), m_targetPosition)) <
          c_arrivalDistance) {
        m_sword.ImpactShake();
        m_sword.RestoreDashBlur();
        m_sword.SwordOff();
        mixer->SetPlaybackSpeed(m_data->thrustAnim, 1.0f);
        m_sword.Say("thrusts home");
        m_state = 4;
      }
      break;
    default:
      RecoverOrEnd(*mixer, m_data->thrustAnim, m_data->recoverAnim, 4, 5, dt);
  }
  DoTranslation(dt);
  FeedTrail(*mixer, m_data->thrustAnim);
}

void gmMeleeSwordLungeCommand::DoTranslation(float dt) {
  if (m_state == 1) {
    WalkTowardsTarget(c_runSpeed, dt);
    // State 4 still dashes: arrival is declared up to 2.0 short, and the rest of the way is
    // covered while the thrust plays out.
    m_moving = true;
  } else if (m_state >= 2 && m_state <= 4) {
    WalkTowardsTarget(c_dashSpeed, dt);
    m_moving = true;
  } else {
    m_moving = false;
  }
}

void gmMeleeSwordLungeCommand::SnapStop() {
  if (!m_active) return;
  m_sword.RestoreDashBlur();
  // The command may be stopped while the pose is frozen, and the mixer would otherwise keep speed
  // 0 for the next use of this animation.
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) mixer->SetPlaybackSpeed(m_data->thrustAnim, 1.0f);
  GetActor()->SetGroundMode(1);
  StopSword({m_data->runAnim, m_data->thrustAnim, m_data->recoverAnim}, c_finalState);
}
