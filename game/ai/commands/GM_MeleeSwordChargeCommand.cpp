#include "game/ai/commands/GM_MeleeSwordChargeCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/enemies/commands/GM_SlideHelper.h"

#include <algorithm>

gmMeleeSwordChargeCommand::gmMeleeSwordChargeCommand(gmActorSimple* actor, const gmMeleeSwordChargePublicData* data)
    : gmCommandBase(actor), m_data(data), m_sword(actor, data, c_name) {}

gmMeleeSwordChargeCommand::~gmMeleeSwordChargeCommand() = default;

void gmMeleeSwordChargeCommand::Initialise() {
  m_state = 0;
  m_elapsed = 0.0f;
  m_moving = false;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  if (!m_initialised) {
    m_initialised = true;
    m_runEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->runAnim, m_data->runEndTime);
    m_holdTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->holdTime);
    m_strikeTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->strikeTime);
    m_followThroughTrigger =
        gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->followThroughEndTime);
  }
  m_sword.LookUpSwordNode();
}

bool gmMeleeSwordChargeCommand::Interruptable() {
  return !m_active || m_state == 0 || m_state >= 6;
}

bool gmMeleeSwordChargeCommand::StartCommand() {
  if (m_active) return false;
  m_active = true;
  gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  m_elapsed = 0.0f;
  m_sword.PlayStartSound();
  m_state = 0;
  m_sword.TakeTrail();
  const bool valid = m_sword.AimMove("charges", c_hopSpeed, c_standOff, m_targetPosition);
  if (!valid) SnapStop();
  gmCommandBase::StartCommand();
  return true;
}

void gmMeleeSwordChargeCommand::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  gmActorSimple* actor = GetActor();
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*actor, c_name);
  switch (m_state) {
    case 0:
      m_sword.TurnTowards(m_targetPosition, dt);
      gmMeleeSwordHelper::StartAnim(mixer, m_data->runAnim);
      gmMeleeSwordHelper::Arm(m_runEndTrigger.get());
      m_state = 1;
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(m_runEndTrigger.get())) {
        m_sword.TurnTowards(m_targetPosition, dt);
        m_sword.Retarget(c_hopSpeed, c_standOff, m_targetPosition, dt);
        const mlVector3D from = actor->GetPosition();
        m_chargeTime = (m_targetPosition - from).Magnitude() / c_hopSpeed;
        actor->SetGroundMode(0);
        m_elapsed = 0.0f;
        mixer.StopAnim(m_data->runAnim);
        gmMeleeSwordHelper::StartAnim(mixer, m_data->attackAnim);
        const float length = mixer.GetLength(m_data->attackAnim);
        if (length > 0.0f) mixer.SetPercent(m_data->attackAnim, m_data->attackStartOffset / length);
        const mlVector3D raised = (from + m_targetPosition) * 0.5f + mlVector3D(0.0f, 0.0f, c_arcLift);
        m_arc.Set(from, raised, raised, m_targetPosition);
        gmMeleeSwordHelper::Arm(m_holdTrigger.get());
        m_sword.Say("hops %.2f in %.3f s", static_cast<double>((m_targetPosition - from).Magnitude()),
                    static_cast<double>(m_chargeTime));
        m_state = 2;
      }
      break;
    case 2:
      if ((m_targetPosition - actor->GetPosition()).MagnitudeSquared() > 1.0f)
        m_sword.TurnTowards(m_targetPosition, dt);
      m_sword.DashBlur();
      if (gmMeleeSwordHelper::Fired(m_holdTrigger.get())) {
        mixer.SetPlaybackSpeed(m_data->attackAnim, 0.0f);
        m_state = 3;
      }
      break;
    case 3:
      m_sword.UpdateEffectSwitcher();
      if (m_elapsed > m_chargeTime - (m_data->strikeTime - m_data->holdTime)) {
        mixer.SetPlaybackSpeed(m_data->attackAnim, 1.0f);
        gmMeleeSwordHelper::Arm(m_strikeTrigger.get());
        m_state = 4;
      }
      break;
    case 4: {
      const bool struck = gmMeleeSwordHelper::Fired(m_strikeTrigger.get());
      m_sword.UpdateEffectSwitcher();
      m_sword.SwordOn(gmMeleeSwordHelper::c_heavyAttack);
      if (struck) {
        m_sword.ImpactShake();
        m_sword.RestoreDashBlur();
        m_sword.SwordOff();
        actor->SetGroundMode(1);
        gmMeleeSwordHelper::Arm(m_followThroughTrigger.get());
        m_sword.Say("strikes");
        m_state = 6;
      }
      break;
    }
    case 6:
      if (gmMeleeSwordHelper::Fired(m_followThroughTrigger.get())) m_state = 5;
      break;
    case 5:
      if (gmMeleeSwordHelper::FinishInto(mixer, m_data->attackAnim, m_data->recoverAnim, dt)) {
        m_state = 7;
      }
      break;
    case 7:
      SnapStop();
      break;
    default:
      gmMeleeSwordHelper::BadState(c_name, m_state);
  }
  DoTranslation(dt);
  if (m_active) m_sword.FeedTrail(gmMeleeSwordHelper::Progress(mixer, m_data->attackAnim, m_elapsed));
}

void gmMeleeSwordChargeCommand::DoTranslation(float dt) {
  gmActorSimple* actor = GetActor();
  anAnimationActor* node = GetAnimActor();
  switch (m_state) {
    case 1: {
      const mlVector3D here = actor->GetPosition();
      const mlVector3D line = m_targetPosition - here;
      const float distance = line.Magnitude();
      const float step = c_runSpeed * dt;
      if (node != nullptr && distance > 0.0f)
        node->SetPosition(distance > step ? here + line * (step / distance) : m_targetPosition);
      m_moving = true;
      break;
    }
    case 2:
    case 3:
    case 4: {
      const float u = m_chargeTime > 0.0f ? std::clamp(m_elapsed / m_chargeTime, 0.0f, 1.0f) : 1.0f;
      if (node != nullptr) node->SetPosition(m_arc.GetPoint(u));
      m_moving = true;
      break;
    }
    case 6:
      if (node != nullptr) node->SetPosition(actor->GetPosition() + gmSlideHelper::Forward(*actor) * (c_runSpeed * dt));
      m_moving = true;
      break;
    default:
      m_moving = false;
  }
}

void gmMeleeSwordChargeCommand::SnapStop() {
  if (!m_active) return;
  m_sword.RestoreDashBlur();
  m_sword.SwordOff();
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->SetPlaybackSpeed(m_data->attackAnim, 1.0f);
    mixer->StopAnim(m_data->runAnim);
    mixer->StopAnim(m_data->attackAnim);
    mixer->StopAnim(m_data->recoverAnim);
  }
  GetActor()->SetGroundMode(1);
  m_state = c_finalState;
  m_active = false;
  m_moving = false;
  m_sword.ReturnTrail();
}
