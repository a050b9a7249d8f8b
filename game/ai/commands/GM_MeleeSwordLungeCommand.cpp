#include "game/ai/commands/GM_MeleeSwordLungeCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include <cmath>

gmMeleeSwordLungeCommand::gmMeleeSwordLungeCommand(gmActorSimple* actor, const gmMeleeSwordLungePublicData* data)
    : gmCommandBase(actor), m_data(data), m_sword(actor, data, c_name) {}

gmMeleeSwordLungeCommand::~gmMeleeSwordLungeCommand() = default;

void gmMeleeSwordLungeCommand::Initialise() {
  m_state = 0;
  m_elapsed = 0.0f;
  m_moving = false;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  if (!m_initialised) {
    m_initialised = true;
    m_runEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->runAnim, m_data->runEndTime);
    m_holdTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->thrustAnim, m_data->thrustHoldTime);
  }
  m_sword.LookUpSwordNode();
}

bool gmMeleeSwordLungeCommand::Interruptable() {
  return !m_active || m_state == 0 || m_state >= 5;
}

bool gmMeleeSwordLungeCommand::StartCommand() {
  if (m_active) return false;
  m_active = true;
  gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  m_elapsed = 0.0f;
  m_sword.PlayStartSound();
  m_state = 0;
  m_sword.TakeTrail();
  const bool valid = m_sword.AimMove("lunges", c_dashSpeed, c_standOff, m_targetPosition);
  if (!valid) SnapStop();
  gmCommandBase::StartCommand();
  return true;
}

void gmMeleeSwordLungeCommand::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  const gmCreatureBase* enemy = m_sword.Enemy();
  const mlVector3D enemyAt = enemy != nullptr ? enemy->GetPosition() : m_targetPosition;
  switch (m_state) {
    case 0:
      m_sword.TurnTowards(enemyAt, dt);
      gmMeleeSwordHelper::StartAnim(mixer, m_data->runAnim);
      gmMeleeSwordHelper::Arm(m_runEndTrigger.get());
      m_state = 1;
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(m_runEndTrigger.get())) {
        m_sword.TurnTowards(enemyAt, dt);
        m_sword.Retarget(c_dashSpeed, c_standOff, m_targetPosition, dt);
        mixer.StopAnim(m_data->runAnim);
        gmMeleeSwordHelper::StartAnim(mixer, m_data->thrustAnim);
        gmMeleeSwordHelper::Arm(m_holdTrigger.get());
        m_state = 2;
      }
      break;
    case 2:
      if ((m_targetPosition - GetActor()->GetPosition()).MagnitudeSquared() > 1.0f)
        m_sword.TurnTowards(m_targetPosition, dt);
      m_sword.DashBlur();
      if (gmMeleeSwordHelper::Fired(m_holdTrigger.get())) {
        mixer.SetPlaybackSpeed(m_data->thrustAnim, 0.0f);
        m_state = 3;
      }
      break;
    case 3:
      m_sword.UpdateEffectSwitcher();
      m_sword.SwordOn(gmMeleeSwordHelper::c_heavyAttack);
      if (std::sqrt(gmScriptRoutines::DistPointsSquared2D(GetActor()->GetPosition(), m_targetPosition)) <
          c_arrivalDistance) {
        m_sword.ImpactShake();
        m_sword.RestoreDashBlur();
        m_sword.SwordOff();
        mixer.SetPlaybackSpeed(m_data->thrustAnim, 1.0f);
        m_sword.Say("thrusts home");
        m_state = 4;
      }
      break;
    case 4:
      if (gmMeleeSwordHelper::FinishInto(mixer, m_data->thrustAnim, m_data->recoverAnim, dt)) {
        m_state = 5;
      }
      break;
    case 5:
      SnapStop();
      break;
    default:
      gmMeleeSwordHelper::BadState(c_name, m_state);
  }
  DoTranslation(dt);
  if (m_active) m_sword.FeedTrail(gmMeleeSwordHelper::Progress(mixer, m_data->thrustAnim, m_elapsed));
}

void gmMeleeSwordLungeCommand::MoveTowards(float speed, float dt, bool stopOnIt) {
  const mlVector3D here = GetActor()->GetPosition();
  mlVector3D line = m_targetPosition - here;
  const float distance = line.Magnitude();
  const float step = speed * dt;
  mlVector3D next = m_targetPosition;
  if (distance > step || !stopOnIt) {
    if (distance <= 0.0f) return;
    next = here + line * (step / distance);
  }
  if (anAnimationActor* node = GetAnimActor()) node->SetPosition(next);
}

void gmMeleeSwordLungeCommand::DoTranslation(float dt) {
  if (m_state == 1) {
    MoveTowards(c_runSpeed, dt, true);
    m_moving = true;
  } else if (m_state >= 2 && m_state <= 4) {
    MoveTowards(c_dashSpeed, dt, true);
    m_moving = true;
  } else {
    m_moving = false;
  }
}

void gmMeleeSwordLungeCommand::SnapStop() {
  if (!m_active) return;
  m_sword.RestoreDashBlur();
  m_sword.SwordOff();
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->SetPlaybackSpeed(m_data->thrustAnim, 1.0f);
    mixer->StopAnim(m_data->runAnim);
    mixer->StopAnim(m_data->thrustAnim);
    mixer->StopAnim(m_data->recoverAnim);
  }
  GetActor()->SetGroundMode(1);
  m_state = c_finalState;
  m_active = false;
  m_moving = false;
  m_sword.ReturnTrail();
}
