/*
 * Moves a gmActorSimple body as a rolling ball, one step per Update. Start takes the body's place
 * from its node, curls it up through gmShieldArmBallRoll and points m_mode at ActiveMode, which
 * leads Update to UpdateMovement; before that, and again after SnapStop, NullMode does nothing.
 * The steering path supplies x, y and heading, while the height comes from m_verticalSpeed and
 * m_gravity. m_ballPosition and m_ballOrientation carry one frame's place into the next, where the
 * difference gives spin and lean.
 */
#include "game/ai/commands/GM_ShieldArmBallMove.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_ShieldArmBallRoll.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gmShieldArmBallMoveImpl {

const mlVector3D c_rollUp(0.0f, 0.0f, 1.0f);
constexpr gmSoundList::soundPriority c_rollSoundPriority = 5;

mlVector3D Flattened(mlVector3D v) {
  v.z = 0.0f;
  return v;
}

}  // namespace gmShieldArmBallMoveImpl

using namespace gmShieldArmBallMoveImpl;

gmShieldArmBallMove::gmShieldArmBallMove(gmActorSimple* actor, const gmShieldArmBallMove_StaticData* data,
                                         const utSteeringPath_StaticData* steering)
    : gmMoveCommand(actor), m_steering(steering), m_data(data) {
  m_mode = &gmMoveCommand::NullMode;
}

gmShieldArmBallMove::~gmShieldArmBallMove() {
  // Covers a command destroyed in mid-roll; once SnapStop has run, the voice is 0 and nothing is
  // left to stop.
  if (m_loopSoundVoice != 0)
    if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_loopSoundVoice, true);
}

float gmShieldArmBallMove::GetMaxSpeed() {
  return m_steering.GetStaticData()->maxSpeed;
}

void gmShieldArmBallMove::Update(float dt) {
  // Through std::invoke: the handlers are virtual.
  std::invoke(m_mode, this, dt);
}

void gmShieldArmBallMove::Start(utPathResult* path) {
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
  m_mode = &gmMoveCommand::ActiveMode;
  m_state = State_Rolling;
  m_rollAngle = 0.0f;
  m_lean = 0.0f;
  gmActorSimple* actor = GetActor();
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* place = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  m_ballPosition = place != nullptr ? place->GetTranslation() : mlVector3DZero;
  m_ballOrientation = place != nullptr ? place->GetRotation() : mlQuaternionIdentity;
  const gmCreatureBase* creature = actor->GetCreature();
  // A ball curled up in mid-air carries on with the creature's own rise or fall instead of
  // starting from rest.
  m_verticalSpeed = creature != nullptr ? creature->GetVelocity().z : 0.0f;
  m_gravity = c_gravity;
  gmAnimationMixer* mixer = actor->GetMixer();
  if (mixer == nullptr) qorFatalErrorMinimal();
  gmShieldArmBallRoll::Curl(*mixer, m_data->ballAnim, m_data->rollSlot, c_defaultStartAnimDesc.fadeInTime);
  m_pitch = c_basePitch;
  // A Start during a roll keeps the voice that is already held, so the command never has two
  // rolling sounds.
  if (m_loopSoundVoice == 0)
    if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance())
      m_loopSoundVoice = loops->PlayVoice(c_rollingSound, actor->GetPosition(), true, c_rollSoundPriority,
                                          false, false);
  actor->SetGroundMode(0);
  StartCommand();
  const mlVector3D to = m_steering.GetDestination();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShieldArmBallMove: %d rolls from (%.2f, %.2f) to (%.2f, %.2f) at up to %.1f\n",
      gmCreatureBase::ObjectIdOf(creature), static_cast<double>(m_ballPosition.x),
      static_cast<double>(m_ballPosition.y), static_cast<double>(to.x), static_cast<double>(to.y),
      static_cast<double>(GetMaxSpeed())));
}

// Swaps the path under the ball while its height, vertical speed and spin carry on. m_mode is left
// alone, so a stopped command stays stopped. Back in State_Rolling, the next update restores
// c_gravity and a landing can be chosen again.
void gmShieldArmBallMove::SetNewPath(utPathResult* path) {
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
  m_state = State_Rolling;
}

void gmShieldArmBallMove::ChooseLandingGravity() {
  const float t = m_steering.GetTimeToStop();
  const anAnimationActor* node = GetAnimActor();
  const mlTransform* place = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  const float z = place != nullptr ? place->GetTranslation().z : m_ballPosition.z;
  const float dz = z - m_steering.GetDestination().z;
  // A ball level with or below the destination, or with no time left, keeps the c_gravity its
  // caller has just set. The test on t also guards the division below.
  if (dz <= 0.0f || t <= 0.0f) return;
  const float g = 2.0f * (dz - m_verticalSpeed * t) / t;
  // Gravity can only grow here: a g of 20 leaves 29.4 in place, 50 is taken as it is, and 100 is
  // cut to 88.2.
  if (g > c_gravity) m_gravity = std::min(g, c_maxGravity);
}

void gmShieldArmBallMove::UpdateMovement(float dt) {
  gmActorSimple* actor = GetActor();
  if (m_state == State_Rolling) {
    m_gravity = c_gravity;
    if (m_steering.DistanceToDestinationSquared() < m_steering.StoppingDistanceSquared()) {
      // Leaving State_Rolling skips this block from now on, so the gravity chosen for the landing
      // holds until a new path arrives.
      m_state = State_Landing;
      ChooseLandingGravity();
    }
  }
  m_steering.Update(dt);
  anAnimationActor* node = GetAnimActor();
  mlVector3D position(m_steering.position.x, m_steering.position.y, m_ballPosition.z);
  // The speed changes before the height does: from rest, with a dt of 0.1, it becomes -2.94 and
  // the ball drops by 0.294 in the same frame.
  m_verticalSpeed -= m_gravity * dt;
  position.z += m_verticalSpeed * dt;
  // The height query below is given no position, so the node has to stand at the new spot first.
  if (node != nullptr) node->SetPosition(position);
  if (gmSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper()) {
    bool raised = false;
    const float height = helper->GetHeightAboveGround(raised);
    if (height < 0.0f) {
      // The height is negative below the ground, so subtracting it lifts the ball exactly onto the
      // surface.
      position.z -= height;
      if (node != nullptr) node->SetPosition(position);
      // On level ground the factor is 1 - 1.25 = -0.25, so a fall at -8 comes back as a rise at 2.
      // A slope whose normal has a z of 0.8 gives 0 and takes the vertical speed away.
      m_verticalSpeed *= 1.0f - c_bounceFactor * (helper->GetGroundNormal() * c_rollUp);
    }
  }
  if (node != nullptr) node->SetOrientation(mlQuaternion(mlAxis::Z, m_steering.heading));
  // The spin by the way covered, the lean by the turn from the last frame's facing.
  const mlVector3D moved = Flattened(position - m_ballPosition);
  const float speed = dt > 0.0f ? moved.Magnitude() / dt : 0.0f;
  // Way covered per second over the radius is the spin in radians per second: 6 on a radius of 1.5
  // gives 4. The radius in the data must not be zero.
  m_rollAngle = gmShieldArmBallRoll::Advance(m_rollAngle, speed / m_data->ballRadius, dt);
  // m_ballOrientation still holds the last frame's facing here; it is refreshed only further down,
  // after the lean is worked out.
  mlVector3D facing = Flattened(m_ballOrientation.TransformVectorX());
  mlVector3D way = moved;
  float turn = 0.0f;
  if (facing.NormaliseSafe() && way.NormaliseSafe()) {
    // Rounding can push the product of two unit vectors slightly past 1, outside the range of the
    // arc cosine, hence the clamp.
    turn = mlArcCosFast(std::clamp(facing * way, -1.0f, 1.0f));
    if (way * m_ballOrientation.TransformVectorY() > 0.0f) turn = -turn;
  }
  // A turn of 0.5 rad leans the ball by 0.4; from about 1.09 rad on, the limit holds.
  m_lean = std::clamp(c_leanFactor * turn, -c_maxLean, c_maxLean);
  gmAnimationMixer* mixer = actor->GetMixer();
  if (mixer != nullptr)
    gmShieldArmBallRoll::SetRotation(*mixer, m_data->rollSlot,
                                     mlQuaternion(mlAxis::Y, m_rollAngle) * mlQuaternion(mlAxis::X, m_lean));
  const mlTransform* place = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  m_ballPosition = place != nullptr ? place->GetTranslation() : position;
  m_ballOrientation = place != nullptr ? place->GetRotation() : mlQuaternion(mlAxis::Z, m_steering.heading);
  const float top = GetMaxSpeed();
  // With a top speed of 10, a fall at 4 lowers the pitch from 0.8 to 0.4. A top speed of zero
  // leaves the base pitch.
  m_pitch = std::clamp(c_basePitch + (top > 0.0f ? m_verticalSpeed / top : 0.0f), c_minPitch, c_maxPitch);
  if (m_loopSoundVoice != 0) {
    if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) {
      loops->SetVoicePitch(m_loopSoundVoice, m_pitch, false);
      loops->SetVoicePosition(m_loopSoundVoice, actor->GetPosition(), false);
    }
  }
  // Without a mixer there is no animation to wait for, so arrival alone ends the move.
  if (m_steering.arrived && (mixer == nullptr || mixer->FinishesWithinTime(m_data->arrivalAnim, dt))) SnapStop();
}

void gmShieldArmBallMove::SnapStop() {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  // A move that never started on a body without a mixer has nothing to undo; a started one had a mixer.
  if (mixer == nullptr && !IsActive()) return;
  if (mixer == nullptr) qorFatalErrorMinimal();
  gmShieldArmBallRoll::Uncurl(*mixer, m_data->ballAnim, m_data->rollSlot);
  if (IsActive()) {
    mixer->StartAnim(m_data->stopAnim, c_defaultStartAnimDesc);
    mixer->StopAnim(m_data->stopAnim);
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(c_standingSound, actor->GetPosition(), true, c_rollSoundPriority, false, false);
    const mlVector3D at = actor->GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmShieldArmBallMove: %d stands at (%.2f, %.2f)%s\n", gmCreatureBase::ObjectIdOf(actor->GetCreature()),
        static_cast<double>(at.x), static_cast<double>(at.y), m_steering.arrived ? ", arrived" : ""));
  } else {
    mixer->StopAnim(m_data->stopAnim);
  }
  actor->SetGroundMode(1);
  if (m_loopSoundVoice != 0) {
    if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_loopSoundVoice, false);
    // Clearing the handle lets the next Start open a new voice and keeps the destructor from
    // stopping this one again.
    m_loopSoundVoice = 0;
  }
  // Has to come after the IsActive() test above, which reads m_mode to tell a real stop from a
  // repeated one.
  m_mode = &gmMoveCommand::NullMode;
}
