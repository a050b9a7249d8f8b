/*
 * Flies a body as a free ball from its release until it comes to rest, bounces out or runs out of
 * time. Start fixes the place and launch velocity; each Update then moves m_position by
 * m_velocity, writes it to the node, and only afterwards measures the height and bounces. The
 * members, not the node, hold the true place during the flight, so whatever changes them must be
 * followed by PlaceBody. Every ending goes through SnapStop, which uncurls the body and gives back
 * the ground mode.
 */
#include "game/ai/commands/GM_ShieldArmDropFromSky.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ShieldArmBallRoll.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <cmath>

namespace gmShieldArmDropFromSkyImpl {

const mlVector3D c_dropUp(0.0f, 0.0f, 1.0f);

// The body's node transform (null without a node).
const mlTransform* DropBodyTransform(const gmCommandBase& command) {
  const anAnimationActor* node = command.GetAnimActor();
  return node != nullptr ? node->GetLocalToParentTransform() : nullptr;
}

float BallHeightAboveGround(gmActorSimple& actor) {
  gmSceneNodeHeightMapHelper* helper = actor.GetHeightMapHelper();
  // Without a helper the height counts as 0, which is never below ground: such a ball does not
  // bounce and ends on flight time alone.
  if (helper == nullptr) return 0.0f;
  bool raised = false;
  return helper->GetHeightAboveGround(raised);
}

}  // namespace gmShieldArmDropFromSkyImpl

using namespace gmShieldArmDropFromSkyImpl;

gmShieldArmDropFromSky::gmShieldArmDropFromSky(gmActorSimple* actor, const gmShieldArmDropFromSkyStaticData* data)
    : gmDropCommand(actor), m_data(data) {}

mlVector3D gmShieldArmDropFromSky::CarrierVelocity() const {
  const gmCreatureBase* creature = GetActor()->GetCreature();
  const gmCreatureBase* parent = creature != nullptr ? creature->GetParent() : nullptr;
  if (parent == nullptr || !parent->IsOfCreatureType(gmCreatureBase::c_dropShipType)) return mlVector3DZero;
  const auto* ship = dynamic_cast<const gmCreatureDropShip*>(parent);
  // A parent of the drop ship type that is not a gmCreatureDropShip object cannot be asked, and
  // its velocity is passed on.
  return ship == nullptr || ship->InheritsMomentum() ? parent->GetVelocity() : mlVector3DZero;
}

bool gmShieldArmDropFromSky::Start() {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  // Checked before anything is changed, since Curl below needs a mixer.
  if (mixer == nullptr) qorFatalErrorMinimal();
  m_active = true;
  actor->SetGroundMode(0);
  m_rollAngle = 0.0f;
  m_rollRate = 0.0f;
  const mlTransform* place = DropBodyTransform(*this);
  m_position = place != nullptr ? place->GetTranslation() : actor->GetPosition();
  m_orientation = place != nullptr ? place->GetRotation() : actor->GetOrientation();
  // Uses the orientation read just above, so the launch follows the body's own forward axis,
  // including any tilt up or down.
  m_velocity = CarrierVelocity() + m_orientation.TransformVectorX() * c_launchSpeed;
  m_flightTimer = 0.0f;
  m_bounceCount = 0;
  // No fade-in: the body is a ball from the first frame, unlike the roll along a path, which uses
  // the default fade.
  gmShieldArmBallRoll::Curl(*mixer, m_data->ballAnim, m_data->rollSlot, 0.0f);
  StartCommand();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShieldArmDropFromSky: %d let go as a ball at (%.2f, %.2f, %.2f), velocity (%.2f, %.2f, %.2f)\n",
      gmCreatureBase::ObjectIdOf(actor->GetCreature()), static_cast<double>(m_position.x),
      static_cast<double>(m_position.y), static_cast<double>(m_position.z), static_cast<double>(m_velocity.x),
      static_cast<double>(m_velocity.y), static_cast<double>(m_velocity.z)));
  return true;
}

mlVector3D gmShieldArmDropFromSky::GetFinalPosition() {
  gmActorSimple* actor = GetActor();
  const mlTransform* place = DropBodyTransform(*this);
  const mlVector3D position = place != nullptr ? place->GetTranslation() : actor->GetPosition();
  // A body that is below the surface has a negative height, so the same subtraction raises the
  // point to the ground.
  return position - c_dropUp * BallHeightAboveGround(*actor);
}

void gmShieldArmDropFromSky::PlaceBody() {
  if (anAnimationActor* node = GetAnimActor()) {
    node->SetPosition(m_position);
    node->SetOrientation(m_orientation);
  }
}

// Expects the negative height found by Update. It lifts the ball out of the ground, turns its
// velocity and facing, and places the node again, because Update had already placed it at the
// sunken position.
void gmShieldArmDropFromSky::Bounce(float height) {
  gmActorSimple* actor = GetActor();
  if (m_data->bounceSound != 0)
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(static_cast<gmSoundID>(m_data->bounceSound), actor->GetPosition(), true,
                        static_cast<gmSoundList::soundPriority>(5), false, false);
  m_position.z -= height;
  const gmSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper();
  const mlVector3D n = helper != nullptr ? helper->GetGroundNormal() : c_dropUp;
  // Takes away 1.25 times the part of the velocity along the normal and leaves the part along the
  // ground. On level ground (15, 0, -12) becomes (15, 0, 3).
  m_velocity = m_velocity - n * (c_bounceFactor * (n * m_velocity));
  // Half way to the body's up axis kept, its forward along its way over the ground.
  const mlVector3D up = m_orientation.TransformVectorZ();
  const mlVector3D along = m_velocity - n * (n * m_velocity);
  // With no movement along the ground, or movement along the body's up axis, the cross product
  // vanishes and gives no side; the orientation then stays as it is.
  mlVector3D side = mlVectorCross(up, along);
  if (side.NormaliseSafe()) {
    // Side and up are unit vectors at right angles, so forward has unit length without being
    // normalised.
    const mlVector3D forward = mlVectorCross(side, up);
    const mlQuaternion target = mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, side, up));
    m_orientation = mlQuaternionInterpolate(0.5f, m_orientation, target, 0);
  }
  PlaceBody();
  ++m_bounceCount;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShieldArmDropFromSky: %d bounce %d at (%.2f, %.2f, %.2f) after %.2f s, velocity (%.2f, %.2f, %.2f)\n",
      gmCreatureBase::ObjectIdOf(actor->GetCreature()), m_bounceCount, static_cast<double>(m_position.x),
      static_cast<double>(m_position.y), static_cast<double>(m_position.z), static_cast<double>(m_flightTimer),
      static_cast<double>(m_velocity.x), static_cast<double>(m_velocity.y), static_cast<double>(m_velocity.z)));
}

void gmShieldArmDropFromSky::Update(float dt) {
  if (!m_active) return;
  m_flightTimer += dt;
  // Gravity waits for the straight part of the flight to pass; until then the launch velocity
  // stays constant.
  if (m_flightTimer > c_straightFlight) m_velocity.z -= c_gravity * dt;
  m_position = m_position + m_velocity * dt;
  PlaceBody();
  bool ends = false;
  const float height = BallHeightAboveGround(*GetActor());
  // Ground contact is ignored during the straight flight too, so a ball let go close to the ground
  // is not bounced at once.
  if (height < 0.0f && m_flightTimer > c_straightFlight) {
    Bounce(height);
    // Judged on the velocity after the bounce: on level ground, hitting at 0.4 or slower leaves
    // 0.1 or less. The result is only noted here, so that the spin is still updated before
    // SnapStop.
    ends = std::fabs(m_velocity.z) <= c_restingSpeed || m_bounceCount >= c_lastBounce;
  }
  // Only the speed over the ground spins the ball: 15 on a radius of 1.5 is 10 rad/s. The radius
  // must not be zero.
  m_rollRate = std::sqrt(m_velocity.x * m_velocity.x + m_velocity.y * m_velocity.y) / m_data->ballRadius;
  m_rollAngle = gmShieldArmBallRoll::Advance(m_rollAngle, m_rollRate, dt);
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    gmShieldArmBallRoll::SetRotation(*mixer, m_data->rollSlot, mlQuaternion(mlAxis::Y, m_rollAngle));
  if (ends || m_flightTimer > c_longestFlight) SnapStop();
}

void gmShieldArmDropFromSky::SnapStop() {
  gmActorSimple* actor = GetActor();
  // Remembered before the flag is cleared. Calling this on an idle command still uncurls and
  // resets the ground mode, but skips the report.
  const bool wasActive = m_active;
  if (gmAnimationMixer* mixer = actor->GetMixer()) gmShieldArmBallRoll::Uncurl(*mixer, m_data->ballAnim, m_data->rollSlot);
  m_active = false;
  actor->SetGroundMode(1);
  if (!wasActive) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShieldArmDropFromSky: %d ends at (%.2f, %.2f, %.2f) after %.2f s and %d bounces\n",
      gmCreatureBase::ObjectIdOf(actor->GetCreature()), static_cast<double>(m_position.x),
      static_cast<double>(m_position.y), static_cast<double>(m_position.z), static_cast<double>(m_flightTimer),
      m_bounceCount));
}
