#include "game/ai/commands/GM_FlyToPosition.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

#include <cmath>
#include <functional>

gmFlyToPosition::gmFlyToPosition(gmActorSimple* actor, const gmFlyingCommandStaticData* data)
    : gmMoveCommand(actor), m_data(data) {
  m_mode = &gmMoveCommand::NullMode;
}

float gmFlyToPosition::GetMaxSpeed() {
  if (m_data == nullptr) return 0.0f;
  const gmActorSimple* body = GetActor();
  const bool wounded = m_data->woundedThreshold > 0.0f && body->GetMaxHealth() > 0.0f &&
                       body->GetHealth() < m_data->woundedThreshold * body->GetMaxHealth();
  return wounded ? 2.0f * m_data->maxSpeed : m_data->maxSpeed;
}

bool gmFlyToPosition::Start(const mlVector3D& point) {
  if (m_data == nullptr) return false;
  m_target = point;
  ++m_starts;
  gmActorSimple* body = GetActor();
  if (gmAnimationMixer* mixer = Mixer(); mixer != nullptr && m_data->anim >= 0 && !mixer->IsPlaying(m_data->anim))
    mixer->StartAnim(m_data->anim, c_defaultStartAnimDesc);
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(body)) flyer->ActivateThrusters(point - body->GetPosition());
  m_sounds.SetOff(m_data, body->GetPosition(), GetMaxSpeed());
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlyToPosition: %d flies to (%.2f, %.2f, %.2f) at %.1f, sound %s, engine %s%s\n",
      gmCreatureBase::ObjectIdOf(body->GetCreature()), static_cast<double>(point.x), static_cast<double>(point.y),
      static_cast<double>(point.z), static_cast<double>(GetMaxSpeed()), gmFlightSounds::SoundName(m_data->startSound),
      gmFlightSounds::SoundName(m_data->loopSound), m_sounds.GetEngineVoice() != 0 ? " looping" : ""));
  m_mode = &gmMoveCommand::ActiveMode;
  StartCommand();
  return true;
}

void gmFlyToPosition::Start(utPathResult* path) {
  if (path == nullptr) return;
  mlVector3D end = path->m_endPosition;
  end.z = GetActor()->GetPosition().z;
  Start(end);
}

void gmFlyToPosition::Update(float dt) {
  if (m_mode != nullptr) std::invoke(m_mode, this, dt);
}

bool gmFlyToPosition::IsWithinRangeOfEnd(float range) {
  const mlVector3D d = m_target - GetActor()->GetPosition();
  return d.x * d.x + d.y * d.y + d.z * d.z <= range * range;
}

void gmFlyToPosition::ActiveMode(float dt) {
  gmActorSimple* body = GetActor();
  const mlVector3D at = body->GetPosition();
  const mlVector3D d = m_target - at;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float step = GetMaxSpeed() * dt;
  if (distance <= c_arrived || step >= distance) {
    body->SetPosition(m_target);
    m_velocity = mlVector3DZero;
    m_sounds.Arrive(m_data, body->GetPosition());
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmFlyToPosition: %d arrives at (%.2f, %.2f, %.2f), sound %s\n", gmCreatureBase::ObjectIdOf(body->GetCreature()),
        static_cast<double>(m_target.x), static_cast<double>(m_target.y), static_cast<double>(m_target.z),
        gmFlightSounds::SoundName(m_data->stopSound)));
    SnapStop();
    return;
  }
  const mlVector3D way = d * (1.0f / distance);
  m_velocity = way * GetMaxSpeed();
  body->SetPosition(at + way * step);
  // A flight that may turn faces the way it flies, turning about the vertical only.
  if (m_data->turnRate > 0.0f && (way.x != 0.0f || way.y != 0.0f))
    body->SetOrientation(mlQuaternion(mlAxis::Z, std::atan2(way.y, way.x)));
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(body)) flyer->UpdateThrusters(m_velocity);
  m_sounds.Follow(body->GetPosition(), GetMaxSpeed());
}

void gmFlyToPosition::SnapStop() {
  if (m_mode != &gmMoveCommand::ActiveMode) return;
  m_mode = &gmMoveCommand::NullMode;
  m_velocity = mlVector3DZero;
  m_sounds.Stop();
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(GetActor())) flyer->DeactivateThrusters();
}
