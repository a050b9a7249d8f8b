/*
 * Keeps a flyer at its slot behind a squad leader by setting its position outright each update, so
 * there is no steering or catching up. Start gives the wobble spring a random displacement and
 * lights the thrusters; Update copies the leader's facing, advances the spring and places the
 * body. A null m_leader means inactive, and SnapStop clears it. The leader is not owned, so the
 * pointer must stay valid while the command is active, and the static data must not be null.
 */
#include "game/ai/commands/GM_FlyFormation.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmFlyFormationImpl {
// The idle spring, and the wobble's stiffness factor and damping once flying.
constexpr float c_idleStiffness = 20.0f;
constexpr float c_idleDamping = 9.0f;
constexpr float c_stiffnessScale = 100.0f;
constexpr float c_wobbleDamping = 0.1f;

// Maps the draw onto -extent to +extent: extent 2 with r at 0.75 gives 1.
float Uniform(float extent) {
  const float r = static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  return -extent + 2.0f * extent * r;
}
}  // namespace gmFlyFormationImpl

// Slot (-10, 4, 2) with no wobble and an unturned leader gives the offset (-15, 6, 0.9). The
// height is cut after the turn, so it is world height that shrinks, including what a pitched
// leader adds.
mlVector3D gmFlyFormation::SlotPosition(const mlVector3D& leaderPosition, const mlQuaternion& facing, const mlVector3D& slot,
                                        const mlVector3D& wobble) {
  mlVector3D offset = facing.TransformVector(slot * c_offsetSpread + wobble);
  offset.z *= c_heightShare;
  return leaderPosition + offset;
}

gmFlyFormation::gmFlyFormation(gmActorSimple* actor, const gmFlyFormationStaticData* data)
    : gmCommandBase(actor),
      m_flyingActor(dynamic_cast<gmFlyingActor*>(actor)),
      m_spring(mlVector3DZero, gmFlyFormationImpl::c_idleStiffness, gmFlyFormationImpl::c_idleDamping),
      m_staticData(data) {}

void gmFlyFormation::Start(gmCreatureAI* leader) {
  m_leader = leader;
  const mlVector3D& e = m_staticData->offsetExtents;
  // Separate statements fix the order of the draws; as call arguments their order would be
  // unspecified and the random sequence could differ between compilers.
  const float z = gmFlyFormationImpl::Uniform(e.z);
  const float y = gmFlyFormationImpl::Uniform(e.y);
  const float x = gmFlyFormationImpl::Uniform(e.x);
  // Stiffness grows with the square of the factor: 0.5 gives 25 and 1 gives 100.
  m_spring.Initialise(mlVector3D(x, y, z), gmFlyFormationImpl::c_stiffnessScale * m_staticData->springFactor * m_staticData->springFactor,
                      gmFlyFormationImpl::c_wobbleDamping);
  const mlVector3D forward = GetActor()->GetOrientation().TransformVectorX();
  if (m_flyingActor != nullptr) m_flyingActor->ActivateThrusters(forward);
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_staticData->anim != -1)
    mixer->StartAnim(m_staticData->anim, c_defaultStartAnimDesc);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmFlyFormation: %d keeps formation behind %d\n",
                                                              gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()),
                                                              gmCreatureBase::ObjectIdOf(leader)));
  StartCommand();
}

void gmFlyFormation::Update(float dt) {
  gmActorSimple* body = GetActor();
  const auto thrust = [&] {
    if (m_flyingActor != nullptr) m_flyingActor->UpdateThrusters(body->GetOrientation().TransformVectorX());
  };
  if (m_leader == nullptr) {
    thrust();
    return;
  }
  // Tested before the leader's pose is used; SnapStop clears m_leader, so the update must return
  // here.
  if ((m_leader->GetStatus() & gmCreatureBase::Status_Dead) != 0) {
    SnapStop();
    return;
  }
  gmAnimationMixer* mixer = body->GetMixer();
  // Holds the pose once the animation has reached freezePercent. A value of 0 or less turns this
  // off, and SnapStop sets the speed back to 1.
  if (mixer != nullptr && m_staticData->anim != -1 && m_staticData->freezePercent > 0.0f &&
      mixer->GetPercent(m_staticData->anim) >= m_staticData->freezePercent)
    mixer->SetPlaybackSpeed(m_staticData->anim, 0.0f);
  // Has to come before SlotPosition, which turns the slot by this body's orientation.
  body->SetOrientation(m_leader->GetOrientation());
  const gmActorBase* leaderBody = m_leader->GetActor();
  // A leader without a body leaves the follower where it is, still active and turned with the
  // leader.
  if (leaderBody == nullptr) {
    thrust();
    return;
  }
  m_spring.Update(dt);
  if (const gmWeatherManager* weather = gmWeatherManager::GetInstance())
    m_spring.AddForce(weather->GetWindDirection() * c_windShare);
  const auto* self = dynamic_cast<const gmCreatureAI*>(body->GetCreature());
  // Checked each update, so leaving the squad, moving to another or ceasing to be a subordinate
  // ends the command through the SnapStop below.
  if (self != nullptr && self->IsSubordinateInASquad() && self->GetSquad() == m_leader->GetSquad()) {
    mlVector3D slot = mlVector3DZero;
    self->GetSquad()->FindFormationOffset(self->GetSquadIndex(), slot);
    body->SetPosition(SlotPosition(leaderBody->GetPosition(), body->GetOrientation(), slot, m_spring.m_position));
    thrust();
    return;
  }
  SnapStop();
}

void gmFlyFormation::SnapStop() {
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_staticData->anim != -1)
    mixer->SetPlaybackSpeed(m_staticData->anim, 1.0f);
  if (m_flyingActor != nullptr) m_flyingActor->DeactivateThrusters();
  m_leader = nullptr;
}
