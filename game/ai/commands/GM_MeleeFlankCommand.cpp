/*
 * Circles a fixed point for a quarter turn and then strikes with the sword. StartCommand stores
 * the point, and the states in Update follow the animation's triggers: turn, circle, wait for the
 * blade, cut, recover. Each trigger is armed only when the one before it has fired, so the stages
 * cannot overlap. DoTranslation runs after the switch and places the body during the circle from
 * the elapsed time, not by adding up steps, so the frame rate does not bend the path.
 */
#include "game/ai/commands/GM_MeleeFlankCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include <algorithm>
#include <cmath>

gmMeleeFlankCommand::gmMeleeFlankCommand(gmActorSimple* actor, const gmMeleeFlankPublicData* data)
    : gmMeleeSwordCommand(actor, data, c_name), m_data(data) {}

gmMeleeFlankCommand::~gmMeleeFlankCommand() = default;

void gmMeleeFlankCommand::Initialise() {
  InitialiseSword([this](gmAnimationMixer& mixer) {
    const int a = m_data->flankAnim;
    m_circleStartTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->circleStartTime);
    m_circleEndTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->circleEndTime);
    m_swordOnTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->swordOnTime);
    m_swordOffTrigger = gmMeleeSwordHelper::MakeTrigger(mixer, a, m_data->swordOffTime);
  });
}

bool gmMeleeFlankCommand::Interruptable() {
  return InterruptableOutside(6);
}

bool gmMeleeFlankCommand::StartCommand() {
  if (!BeginStart()) return false;
  const gmCreatureBase* enemy = m_sword.Enemy();
  // Without an enemy the centre is his own position. It is not updated later, so an enemy who
  // walks off is not followed.
  m_targetPosition = enemy != nullptr ? enemy->GetPosition() : GetActor()->GetPosition();
  gmMeleeSwordHelper::GroundSnap(m_targetPosition);
  m_sword.Say("flanks %s round (%.2f, %.2f, %.2f)", m_data->left ? "left" : "right",
              static_cast<double>(m_targetPosition.x), static_cast<double>(m_targetPosition.y),
              static_cast<double>(m_targetPosition.z));
  return FinishStart();
}

mlVector3D gmMeleeFlankCommand::CirclePoint(const mlVector3D& centre, const mlVector3D& start, float u, bool left) {
  // With the centre at the origin and a start of (4, 0, 0), u = 1 gives (0, -4, 0) for a left
  // flank and (0, 4, 0) for a right one. The clamp keeps a late frame from overshooting, and the
  // start's height is kept.
  float angle = std::clamp(u, 0.0f, 1.0f) * (mlPi * 0.5f);
  if (!left) angle = -angle;
  // Turned about Z by -angle: clockwise seen from above for a left flank.
  const mlVector3D r = start - centre;
  const float c = std::cos(-angle);
  const float s = std::sin(-angle);
  return centre + mlVector3D(r.x * c - r.y * s, r.x * s + r.y * c, r.z);
}

void gmMeleeFlankCommand::Update(float dt) {
  gmAnimationMixer* mixer = BeginUpdate(dt);
  if (mixer == nullptr) return;
  switch (m_state) {
    case 0:
      Open(*mixer, m_data->flankAnim, m_circleStartTrigger.get(), m_targetPosition, dt);
      break;
    case 1:
      m_sword.TurnTowards(m_targetPosition, dt);
      if (gmMeleeSwordHelper::Fired(m_circleStartTrigger.get())) {
        gmMeleeSwordHelper::Arm(m_circleEndTrigger.get());
        // Taken as the circle begins: at u = 0 CirclePoint returns this very point, so the body
        // does not jump.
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
      // Read before SwordOn, so the blade still cuts in the frame that ends the strike.
      const bool off = gmMeleeSwordHelper::Fired(m_swordOffTrigger.get());
      m_sword.SwordOn(0);
      if (off) {
        m_sword.SwordOff();
        m_state = 5;
      }
      break;
    }
    default:
      RecoverOrEnd(*mixer, m_data->flankAnim, m_data->recoverAnim, 5, 6, dt);
  }
  DoTranslation();
  FeedTrail(*mixer, m_data->flankAnim);
}

void gmMeleeFlankCommand::DoTranslation() {
  m_moving = m_active && (m_state == 1 || m_state == 2);
  if (m_state != 2) return;
  const float window = m_data->circleEndTime - m_data->circleStartTime;
  // For a circle from 0.5 to 1.5, an elapsed time of 1.0 gives u = 0.5, an eighth of a turn. An
  // empty window goes straight to the end.
  const float u = window > 0.0f ? (m_elapsed - m_data->circleStartTime) / window : 1.0f;
  const mlVector3D at = CirclePoint(m_targetPosition, m_startPosition, u, m_data->left);
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  node->SetPosition(at);
  const mlVector3D facing = m_targetPosition - at;
  // Directly on the centre there is no direction to face, so the old orientation stays.
  if (facing.x != 0.0f || facing.y != 0.0f) node->SetOrientation(mlLookAtConstrainedToZ(facing));
}

void gmMeleeFlankCommand::SnapStop() {
  if (!m_active) return;
  StopSword({m_data->flankAnim, m_data->recoverAnim}, c_finalState);
}
