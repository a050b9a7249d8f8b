#include "game/ai/commands/GM_FlyCircleStrafeAttack.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

gmFlyCircleStrafeAttack::gmFlyCircleStrafeAttack(gmActorSimple* actor, gmActorWeapon* weapon,
                                                 const gmFlyCircleStrafeAttackStaticData* data)
    : gmAttackCommand(actor), m_weapon(weapon), m_data(data) {}

float gmFlyCircleStrafeAttack::Speed() const {
  return m_data != nullptr && m_data->flight != nullptr ? m_data->flight->maxSpeed : 0.0f;
}

bool gmFlyCircleStrafeAttack::Start() {
  if (m_active || m_data == nullptr) return false;
  const float r = static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  m_duration = m_data->shortestStrafe + (m_data->longestStrafe - m_data->shortestStrafe) * r;
  m_elapsed = 0.0f;
  m_cycle = 0.0f;
  m_firedThisCycle = false;
  const mlVector3D left = GetActor()->GetOrientation().TransformVectorY();
  m_direction = m_data->direction == 1 ? left : left * -1.0f;
  m_active = true;
  ++m_starts;
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(GetActor())) flyer->ActivateThrusters(m_direction);
  m_sounds.SetOff(m_data->flight, GetActor()->GetPosition(), Speed());
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlyCircleStrafeAttack: %d strafes at %.1f for %.2f s, sound %s, engine %s%s\n",
      gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()), static_cast<double>(Speed()),
      static_cast<double>(m_duration), gmFlightSounds::SoundName(m_data->flight != nullptr ? m_data->flight->startSound : 0),
      gmFlightSounds::SoundName(m_data->flight != nullptr ? m_data->flight->loopSound : 0),
      m_sounds.GetEngineVoice() != 0 ? " looping" : ""));
  return StartCommand();
}

void gmFlyCircleStrafeAttack::Update(float dt) {
  if (!m_active) return;
  gmActorSimple* body = GetActor();
  const float speed = Speed();
  body->SetPosition(body->GetPosition() + m_direction * (speed * dt));
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(body)) flyer->UpdateThrusters(m_direction * speed);
  m_sounds.Follow(body->GetPosition(), speed);
  // It keeps facing its opponent while it strafes.
  const auto* creature = dynamic_cast<const gmCreatureAI*>(body->GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  if (knows != nullptr && knows->GetEnemyInterest() != nullptr) {
    const mlVector3D d = knows->GetEnemyInterest()->GetPosition() - body->GetPosition();
    if (d.x != 0.0f || d.y != 0.0f) body->SetOrientation(mlQuaternion(mlAxis::Z, std::atan2(d.y, d.x)));
  }
  m_elapsed += dt;
  m_cycle += dt;
  if (m_cycle >= m_data->shotCycle) {
    m_cycle -= m_data->shotCycle;
    m_firedThisCycle = false;
  }
  if (!m_firedThisCycle && m_cycle >= m_data->fireTime) {
    m_firedThisCycle = true;
    if (m_data->shootAnim >= 0) StartAnimation(m_data->shootAnim);
    if (m_weapon != nullptr) {
      m_weapon->CalculateTarget();
      m_weapon->Aim();
      if (m_weapon->PermittedToFire() && m_weapon->Fire(mlVector3DZero)) ++m_shots;
    }
  }
  if (m_elapsed >= m_duration) SnapStop();
}

void gmFlyCircleStrafeAttack::SnapStop() {
  if (!m_active) return;
  m_active = false;
  m_sounds.Stop();
  if (m_weapon != nullptr) m_weapon->Reset();
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(GetActor())) flyer->DeactivateThrusters();
}
