/*
 * Drives the leap through the numbered states of m_state: a state waits for one animation time
 * trigger, and when that fires Update arms the next trigger and moves on. DoTranslation runs after
 * the switch in the same frame, so a state entered there already decides how the body moves. Only
 * states 2 and 3 shift the body here; from state 4 on RecoverOrEnd takes over. SnapStop ends an
 * active leap from whichever state it is in.
 */
#include "game/ai/commands/GM_MeleeSwordJumpCommand.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

gmMeleeSwordJumpCommand::gmMeleeSwordJumpCommand(gmActorSimple* actor, const gmMeleeSwordJumpPublicData* data)
    : gmMeleeSwordCommand(actor, data, c_name), m_data(data) {}

gmMeleeSwordJumpCommand::~gmMeleeSwordJumpCommand() = default;

void gmMeleeSwordJumpCommand::Initialise() {
  InitialiseSword([this](gmAnimationMixer& mixer) {
    m_leapTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->leapTime);
    m_strikeTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->strikeTime);
    m_landTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, m_data->attackAnim, m_data->landTime);
  });
}

bool gmMeleeSwordJumpCommand::Interruptable() {
  return InterruptableOutside(5);
}

float gmMeleeSwordJumpCommand::LeapSpeed() const {
  const gmCreatureBase* enemy = m_sword.Enemy();
  const float window = m_data->landTime - m_data->leapTime;
  // No enemy, or a landing not later than the leap, gives speed 0 and avoids the division.
  // Otherwise an enemy 12 units away with a window of 0.5 s gives 24 units a second.
  if (enemy == nullptr || window <= 0.0f) return 0.0f;
  return (enemy->GetPosition() - GetActor()->GetPosition()).Magnitude() / window;
}

bool gmMeleeSwordJumpCommand::StartCommand() {
  return StartAimed("leaps", LeapSpeed(), c_standOff);
}

void gmMeleeSwordJumpCommand::Update(float dt) {
  gmAnimationMixer* mixer = BeginUpdate(dt);
  if (mixer == nullptr) return;
  switch (m_state) {
    case 0:
      Open(*mixer, m_data->attackAnim, m_leapTrigger.get(), m_targetPosition, dt);
      break;
    case 1:
      if (gmMeleeSwordHelper::Fired(m_leapTrigger.get())) {
        m_sword.TurnTowards(m_targetPosition, dt);
        m_sword.Retarget(LeapSpeed(), c_standOff, m_targetPosition, dt);
        // Taken in the same frame as the new target, because DoTranslation below already runs in
        // state 2 and measures its line between these two points.
        m_startPosition = GetActor()->GetPosition();
        gmMeleeSwordHelper::Arm(m_strikeTrigger.get());
        m_state = 2;
      }
      break;
    case 2:
      FaceTargetWhileAway(dt);
      if (gmMeleeSwordHelper::Fired(m_strikeTrigger.get())) {
        gmMeleeSwordHelper::Arm(m_landTrigger.get());
        m_state = 3;
      }
      break;
    case 3: {
      // Read before the blade is switched on, so SwordOn is still called once when the landing
      // fires in the first frame of this state.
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
    default:
      RecoverOrEnd(*mixer, m_data->attackAnim, m_data->recoverAnim, 4, 5, dt);
  }
  DoTranslation(dt);
  FeedTrail(*mixer, m_data->attackAnim);
}

void gmMeleeSwordJumpCommand::DoTranslation(float dt) {
  if (m_state == 2 || m_state == 3) {
    m_moving = true;
    const float window = m_data->landTime - m_data->leapTime;
    mlVector3D line = m_targetPosition - m_startPosition;
    const float distance = line.Magnitude();
    if (window <= 0.0f || distance <= 0.0f) return;
    line = line * (1.0f / distance);
    // A line of 10 units with a window of 0.5 s and a dt of 0.1 moves the body 2 units a frame.
    // The product in the test below is the distance covered along that line.
    mlVector3D next = GetActor()->GetPosition() + line * (distance / window * dt);
    // Never past the landing point.
    if ((next - m_startPosition) * line >= distance) next = m_targetPosition;
    if (anAnimationActor* node = GetAnimActor()) node->SetPosition(next);
    return;
  }
  m_moving = m_state == 1;
}

void gmMeleeSwordJumpCommand::SnapStop() {
  // A second call, or one before the start, changes nothing.
  if (!m_active) return;
  m_sword.RestoreDashBlur();
  GetActor()->SetGroundMode(1);
  StopSword({m_data->attackAnim, m_data->recoverAnim}, c_finalState);
}
