#include "game/ai/commands/GM_MeleeFlankCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include <algorithm>
#include <cmath>

gmMeleeFlankCommand::gmMeleeFlankCommand(gmActorSimple* actor, const gmMeleeFlankPublicData* data)
    : gmCommandBase(actor), m_data(data), m_sword(actor, data, c_name) {}

gmMeleeFlankCommand::~gmMeleeFlankCommand() = default;

void gmMeleeFlankCommand::Initialise() {
  m_state = 0;
  m_elapsed = 0.0f;
  m_moving = false;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  if (!m_initialised) {
    m_initialised = true;
    const int a = m_data->flankAnim;
    m_circleStartTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->circleStartTime);
    m_circleEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->circleEndTime);
    m_swordOnTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->swordOnTime);
    m_swordOffTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->swordOffTime);
  }
  m_sword.LookUpSwordNode();
}

bool gmMeleeFlankCommand::Interruptable() {
  return !m_active || m_state == 0 || m_state >= 6;
}

bool gmMeleeFlankCommand::StartCommand() {
  if (m_active) return false;
  m_active = true;
  gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  m_elapsed = 0.0f;
  m_sword.PlayStartSound();
  const gmCreatureBase* enemy = m_sword.Enemy();
  m_targetPosition = enemy != nullptr ? enemy->GetPosition() : GetActor()->GetPosition();
  gmMeleeSwordHelper::GroundSnap(m_targetPosition);
  m_state = 0;
  m_sword.TakeTrail();
  m_sword.Say("flanks %s round (%.2f, %.2f, %.2f)", m_data->left ? "left" : "right",
              static_cast<double>(m_targetPosition.x), static_cast<double>(m_targetPosition.y),
              static_cast<double>(m_targetPosition.z));
  gmCommandBase::StartCommand();
  return true;
}

mlVector3D gmMeleeFlankCommand::CirclePoint(const mlVector3D& centre, const mlVector3D& start, float u, bool left) {
  float angle = std::clamp(u, 0.0f, 1.0f) * (mlPi * 0.5f);
  if (!left) angle = -angle;
  // Turned about Z by -angle: clockwise seen from above for a left flank.
  const mlVector3D r = start - centre;
  const float c = std::cos(-angle);
  const float s = std::sin(-angle);
  return centre + mlVector3D(r.x * c - r.y * s, r.x * s + r.y * c, r.z);
}

void gmMeleeFlankCommand::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  gmAnimationMixer& mixer = gmMeleeSwordHelper::MixerOf(*GetActor(), c_name);
  switch (m_state) {
    case 0:
      m_sword.TurnTowards(m_targetPosition, dt);
      gmMeleeSwordHelper::StartAnim(mixer, m_data->flankAnim);
      gmMeleeSwordHelper::Arm(m_circleStartTrigger.get());
      m_state = 1;
      break;
    case 1:
      m_sword.TurnTowards(m_targetPosition, dt);
      if (gmMeleeSwordHelper::Fired(m_circleStartTrigger.get())) {
        gmMeleeSwordHelper::Arm(m_circleEndTrigger.get());
        m_startPosition = GetActor()->GetPosition();
        m_state = 2;
      }
      break;
    case 2:
      if (gmMeleeSwordHelper::Fired(m_circleEndTrigger.get())) {
        gmMeleeSwordHelper::Arm(m_swordOnTrigger.get());
        m_state = 3;
      }
      break;
    case 3:
      if (gmMeleeSwordHelper::Fired(m_swordOnTrigger.get())) {
        gmMeleeSwordHelper::Arm(m_swordOffTrigger.get());
        m_sword.Say("strikes from the %s", m_data->left ? "left" : "right");
        m_state = 4;
      }
      break;
    case 4: {
      const bool off = gmMeleeSwordHelper::Fired(m_swordOffTrigger.get());
      m_sword.SwordOn(0);
      if (off) {
        m_sword.SwordOff();
        m_state = 5;
      }
      break;
    }
    case 5:
      if (gmMeleeSwordHelper::FinishInto(mixer, m_data->flankAnim, m_data->recoverAnim, dt)) {
        m_state = 6;
      }
      break;
    case 6:
      SnapStop();
      break;
    default:
      gmMeleeSwordHelper::BadState(c_name, m_state);
  }
  DoTranslation();
  if (m_active) m_sword.FeedTrail(gmMeleeSwordHelper::Progress(mixer, m_data->flankAnim, m_elapsed));
}

void gmMeleeFlankCommand::DoTranslation() {
  m_moving = m_active && (m_state == 1 || m_state == 2);
  if (m_state != 2) return;
  const float window = m_data->circleEndTime - m_data->circleStartTime;
  const float u = window > 0.0f ? (m_elapsed - m_data->circleStartTime) / window : 1.0f;
  const mlVector3D at = CirclePoint(m_targetPosition, m_startPosition, u, m_data->left);
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  node->SetPosition(at);
  const mlVector3D facing = m_targetPosition - at;
  if (facing.x != 0.0f || facing.y != 0.0f) node->SetOrientation(mlLookAtConstrainedToZ(facing));
}

void gmMeleeFlankCommand::SnapStop() {
  if (!m_active) return;
  m_sword.SwordOff();
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    mixer->StopAnim(m_data->flankAnim);
    mixer->StopAnim(m_data->recoverAnim);
  }
  m_state = c_finalState;
  m_active = false;
  m_moving = false;
  m_sword.ReturnTrail();
}
