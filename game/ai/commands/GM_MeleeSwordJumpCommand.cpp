#include "game/ai/commands/GM_MeleeSwordJumpCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

gmMeleeSwordJumpCommand::gmMeleeSwordJumpCommand(gmActorSimple* actor, const gmMeleeSwordJumpPublicData* data)
    : gmCommandBase(actor), m_data(data), m_sword(actor, data, c_name) {}

gmMeleeSwordJumpCommand::~gmMeleeSwordJumpCommand() = default;

void gmMeleeSwordJumpCommand::Initialise() {
  m_state = 0;
  m_elapsed = 0.0f;
  m_moving = false;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  if (!m_initialised) {
    m_initialised = true;
    m_leapTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->leapTime);
    m_strikeTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->strikeTime);
    m_landTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->landTime);
  }
  m_sword.LookUpSwordNode();
}

bool gmMeleeSwordJumpCommand::Interruptable() {
  return !m_active || m_state == 0 || m_state >= 5;
}

float gmMeleeSwordJumpCommand::LeapSpeed() const {
  const gmCreatureBase* enemy = m_sword.Enemy();
  const float window = m_data->landTime - m_data->leapTime;
  if (enemy == nullptr || window <= 0.0f) return 0.0f;
  return (enemy->GetPosition() - GetActor()->GetPosition()).Magnitude() / window;
}

bool gmMeleeSwordJumpCommand::StartCommand() {
  if (m_active) return false;
  Start();
  gmCommandBase::StartCommand();
  return true;
}

void gmMeleeSwordJumpCommand::Start() {
  m_active = true;
  gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  m_elapsed = 0.0f;
  m_sword.PlayStartSound();
  m_state = 0;
  m_sword.TakeTrail();
  const bool valid = m_sword.AimMove("leaps", LeapSpeed(), c_standOff, m_targetPosition);
  if (!valid) SnapStop();
}

void gmMeleeSwordJumpCommand::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  switch (m_state) {
    case 0:
      m_sword.TurnTowards(m_targetPosition, dt);
      gmMeleeSwordHelper::StartAnim(mixer, m_data->attackAnim);
      gmMeleeSwordHelper::Arm(m_leapTrigger.get());
      m_state = 1;
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(m_leapTrigger.get())) {
        m_sword.TurnTowards(m_targetPosition, dt);
        m_sword.Retarget(LeapSpeed(), c_standOff, m_targetPosition, dt);
        m_startPosition = GetActor()->GetPosition();
        gmMeleeSwordHelper::Arm(m_strikeTrigger.get());
        m_state = 2;
      }
      break;
    case 2:
      if ((m_targetPosition - GetActor()->GetPosition()).MagnitudeSquared() > 1.0f)
        m_sword.TurnTowards(m_targetPosition, dt);
      if (gmMeleeSwordHelper::Fired(m_strikeTrigger.get())) {
        gmMeleeSwordHelper::Arm(m_landTrigger.get());
        m_state = 3;
      }
      break;
    case 3: {
      const bool landed = gmMeleeSwordHelper::Fired(m_landTrigger.get());
      m_sword.SwordOn(gmMeleeSwordHelper::c_heavyAttack);
      if (landed) {
        m_sword.ImpactShake();
        m_sword.SwordOff();
        m_sword.Say("lands");
        m_state = 4;
      }
      break;
    }
    case 4:
      if (gmMeleeSwordHelper::FinishInto(mixer, m_data->attackAnim, m_data->recoverAnim, dt)) {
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
  if (m_active) m_sword.FeedTrail(gmMeleeSwordHelper::Progress(mixer, m_data->attackAnim, m_elapsed));
}

void gmMeleeSwordJumpCommand::DoTranslation(float dt) {
  if (m_state == 2 || m_state == 3) {
    m_moving = true;
    const float window = m_data->landTime - m_data->leapTime;
    mlVector3D line = m_targetPosition - m_startPosition;
    const float distance = line.Magnitude();
    if (window <= 0.0f || distance <= 0.0f) return;
    line = line * (1.0f / distance);
    mlVector3D next = GetActor()->GetPosition() + line * (distance / window * dt);
    // Never past the landing point.
    if ((next - m_startPosition) * line >= distance) next = m_targetPosition;
    if (anAnimationActor* node = GetAnimActor()) node->SetPosition(next);
    return;
  }
  m_moving = m_state == 1;
}

void gmMeleeSwordJumpCommand::SnapStop() {
  if (!m_active) return;
  m_sword.RestoreDashBlur();
  m_sword.SwordOff();
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->StopAnim(m_data->attackAnim);
    mixer->StopAnim(m_data->recoverAnim);
  }
  GetActor()->SetGroundMode(1);
  m_state = c_finalState;
  m_active = false;
  m_moving = false;
  m_sword.ReturnTrail();
}
