/*
 * Flies the curled ball along a cubic arc through a small state machine driven by Update. Start
 * curls the body and resets the arc parameter, the flying state moves and spins it, and SnapStop
 * uncurls it and restores the ground mode. Start must come before the first Update that is to do
 * anything.
 */
#include "game/ai/commands/GM_ShieldArmBallJump.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_ShieldArmBallRoll.h"

// The tuning data is kept as a pointer and read throughout the hop, so it must outlive the
// command.
gmShieldArmBallJump::gmShieldArmBallJump(gmActorSimple* actor, const gmShieldArmJumpStaticData* data)
    : gmJumpCommand(actor), m_arc(mlVector3DZero, mlVector3DZero, mlVector3DZero, mlVector3DZero), m_data(data) {}

// Starting again during a hop restarts it on the new arc from parameter 0; the result is true in
// every case.
bool gmShieldArmBallJump::Start(const utCubicBezierData& arc) {
  m_arc = arc;
  m_active = true;
  m_t = 0.0f;
  m_state = State_Starting;
  m_rollAngle = 0.0f;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    gmShieldArmBallRoll::Curl(*mixer, m_data->ballAnim, m_data->rollSlot, c_defaultStartAnimDesc.fadeInTime);
  StartCommand();
  const mlVector3D from = m_arc.GetPoint(0.0f);
  const mlVector3D to = m_arc.GetPoint(1.0f);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShieldArmBallJump: %d hops from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)\n",
      gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()), static_cast<double>(from.x),
      static_cast<double>(from.y), static_cast<double>(from.z), static_cast<double>(to.x), static_cast<double>(to.y),
      static_cast<double>(to.z)));
  return true;
}

void gmShieldArmBallJump::Update(float dt) {
  if (!m_active) return;
  switch (m_state) {
    case State_Starting:
      // This update's time is not used: the first movement along the arc comes with the next one.
      m_state = State_Flying;
      return;
    case State_Flying: {
      gmActorSimple* actor = GetActor();
      actor->SetGroundMode(0);
      // The straight distance sets the pace: ends 20 apart take 20 / 40 = 0.5 seconds, so an
      // update of 0.1 adds 0.2 to the parameter. A higher arc is therefore flown faster along its
      // curve.
      const float length = (m_arc.GetPoint(1.0f) - m_arc.GetPoint(0.0f)).Magnitude();
      // Ends that meet leave no way to cover: the ball is there already (and a parameter of 0 / 0 would place
      // it nowhere).
      m_t = length > 0.0f ? m_t + dt / (length / c_speed) : 1.0f;
      // The last step may carry the parameter past the arc's end, where the curve runs on below the landing:
      // the ball is placed no farther than the end.
      const mlVector3D place = m_arc.GetPoint(m_t < 1.0f ? m_t : 1.0f);
      if (anAnimationActor* node = GetAnimActor()) node->SetPosition(place);
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmShieldArmBallJump: %d flies at t %.2f (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(actor->GetCreature()),
          static_cast<double>(m_t), static_cast<double>(place.x), static_cast<double>(place.y),
          static_cast<double>(place.z)));
      // Speed over radius gives the spin of a ball rolling without slipping, in radians a second:
      // a radius of 2 gives 20.
      m_rollAngle = gmShieldArmBallRoll::Advance(m_rollAngle, c_speed / m_data->ballRadius, dt);
      if (gmAnimationMixer* mixer = actor->GetMixer())
        gmShieldArmBallRoll::SetRotation(*mixer, m_data->rollSlot, mlQuaternion(mlAxis::Y, m_rollAngle));
      // The parameter itself is not clamped, only the placing, so it can read above 1 after
      // landing: 0.9 plus 0.2 leaves 1.1.
      if (m_t >= 1.0f) {
        // The command stays active and the body curled for this update, with the ball resting on
        // the arc's end; the next update takes the default case and stands it up.
        m_state = State_Landed;
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmShieldArmBallJump: %d lands at (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(actor->GetCreature()),
            static_cast<double>(place.x), static_cast<double>(place.y), static_cast<double>(place.z)));
      }
      return;
    }
    default:
      m_state = State_Idle;
      SnapStop();
      return;
  }
}

// Ends both a completed hop and one cut short; in the latter case the actor stays where the last
// flying update placed it.
void gmShieldArmBallJump::SnapStop() {
  m_state = State_Idle;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    gmShieldArmBallRoll::Uncurl(*mixer, m_data->ballAnim, m_data->rollSlot);
  m_active = false;
  GetActor()->SetGroundMode(1);
}
