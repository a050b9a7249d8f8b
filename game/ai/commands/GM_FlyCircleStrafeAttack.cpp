/*
 * Circles the enemy taken from the creature's knowledge model while firing at a fixed rhythm.
 * Start fixes the enemy, radius, height and strafing time; each Update then runs the current mode,
 * takes the sideways direction from the new facing, moves the body and puts its height back.
 * StrafingMode decides when to give up and hands over to StoppingMode, which brakes and calls
 * Stop. Start has to succeed before the mode methods run, since they use the strafe data without a
 * check.
 */
#include "game/ai/commands/GM_FlyCircleStrafeAttack.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>
#include <functional>

gmFlyCircleStrafeAttack::gmFlyCircleStrafeAttack(gmActorSimple* actor, gmActorWeapon* weapon,
                                                 const gmFlyCircleStrafeAttackStaticData* data)
    : gmFlyingHelper(actor, data != nullptr ? data->flyData : nullptr),
      gmAttackCommand(actor),
      m_strafeData(data),
      m_weapon(weapon) {
  // The distance needed to brake from top speed, v squared over 2a: speed 20 with deceleration 10
  // gives 20. It stays 0 without a deceleration.
  if (m_staticData != nullptr && m_staticData->deceleration > 0.0f)
    m_brakingDistance = 0.5f * m_staticData->maxSpeed * m_staticData->maxSpeed / m_staticData->deceleration;
}

void gmFlyCircleStrafeAttack::Initialise() {
  m_mode = &gmFlyCircleStrafeAttack::StoppedMode;
}

bool gmFlyCircleStrafeAttack::IsActive() {
  return m_mode != &gmFlyCircleStrafeAttack::StoppedMode;
}

bool gmFlyCircleStrafeAttack::Start() {
  const auto* creature = dynamic_cast<const gmCreatureAI*>(m_flyer->GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // Overwritten even when Start then returns false, so a strafe already under way may find its
  // target null; the modes and TotalVelocity check for that.
  m_target = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  if (m_target == nullptr || m_strafeData == nullptr) return false;
  const mlVector3D at = m_flyer->GetPosition();
  const mlVector3D to = m_target->GetPosition() - at;
  m_radius = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
  m_height = at.z;
  m_mode = &gmFlyCircleStrafeAttack::StartingMode;
  const float r = static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  // The draw picks a time between the two limits: with 2 and 6 seconds and r at 0.5, the strafe
  // lasts 4.
  m_strafeTimeLeft = m_strafeData->minStrafeTime + (m_strafeData->maxStrafeTime - m_strafeData->minStrafeTime) * r;
  m_hadClearShot = false;
  ResetFlight();
  StartFlightAnimation();
  ++m_starts;
  const int startSound = m_staticData != nullptr ? m_staticData->startSound : 0;
  const int loopSound = m_staticData != nullptr ? m_staticData->loopSound : 0;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlyCircleStrafeAttack: %d strafes at %.1f for %.2f s, sound %s, engine %s\n",
      gmCreatureBase::ObjectIdOf(m_flyer->GetCreature()),
      static_cast<double>(m_staticData != nullptr ? m_staticData->maxSpeed : 0.0f), static_cast<double>(m_strafeTimeLeft),
      gmFlightSounds::SoundName(startSound), gmFlightSounds::SoundName(loopSound)));
  StartCommand();
  return true;
}

void gmFlyCircleStrafeAttack::Stop() {
  StopFlight();
  m_mode = &gmFlyCircleStrafeAttack::StoppedMode;
}

void gmFlyCircleStrafeAttack::Update(float dt) {
  if (!IsActive()) return;
  m_strafeTimeLeft -= dt;
  DoFlyingMode(dt);
  UpdateVelocity(dt);
  MoveBy(TotalVelocity(dt));
  // The run stays level.
  mlVector3D at = m_flyer->GetPosition();
  // Also drops the vertical part of the pull towards the enemy in TotalVelocity.
  at.z = m_height;
  m_flyer->SetPosition(at);
}

void gmFlyCircleStrafeAttack::DoFlyingMode(float dt) {
  std::invoke(m_mode, this, dt);
}

void gmFlyCircleStrafeAttack::UpdateVelocity(float) {
  const mlVector3D f = m_flyer->GetOrientation().TransformVectorX();
  // A quarter turn of the facing in the ground plane: facing (1, 0) gives (0, 1) for left and (0,
  // -1) for right.
  m_direction = m_strafeData->strafeLeft ? mlVector3D(-f.y, f.x, 0.0f) : mlVector3D(f.y, -f.x, 0.0f);
}

mlVector3D gmFlyCircleStrafeAttack::TotalVelocity(float dt) {
  if (m_target == nullptr) return m_direction * (m_speed * dt);
  mlVector3D n = m_target->GetPosition() - m_flyer->GetPosition();
  const float d = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!n.NormaliseSafe()) return m_direction * (m_speed * dt);
  // The pull is one unit per second for each unit of error. With radius 30 and distance 34 it
  // closes at 4 per second; at 26 the sign flips and it backs away at 4.
  return (m_direction * m_speed + n * (d - m_radius)) * dt;
}

bool gmFlyCircleStrafeAttack::ShootFlag() const {
  const auto* creature = dynamic_cast<const gmCreatureAI*>(m_flyer->GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  return knows != nullptr && knows->IsFlagSet(gmKnowledgeModel::KNOW_CAN_SHOOT);
}

bool gmFlyCircleStrafeAttack::WallAside() const {
  const mlVector3D from = m_flyer->GetPosition();
  plCollisionResult hit;
  // Sweeps along the slide direction of the last UpdateVelocity, as the modes run before this
  // update's direction is worked out.
  return plCollisionScene::GetIntersection(hit, from, from + m_direction * m_brakingDistance, c_wallTestRadius,
                                           c_wallSceneTypes);
}

void gmFlyCircleStrafeAttack::StartingMode(float dt) {
  if (StartGate()) {
    // Exactly 0 marks the start of a shot cycle, so the first strafing update starts the shoot
    // animation.
    m_shotTimer = 0.0f;
    m_mode = &gmFlyCircleStrafeAttack::StrafingMode;
  }
  if (m_target != nullptr) TurnNoBank(m_target->GetPosition(), dt);
}

void gmFlyCircleStrafeAttack::StrafingMode(float dt) {
  AccelerateStep(dt);
  FreezeAnimation();
  if (m_shotTimer == 0.0f && m_strafeData->shootAnim >= 0) StartAnimation(m_strafeData->shootAnim);
  // Only the update whose time span holds fireTime fires, so there is one shot a cycle at any
  // frame rate. With fireTime 0.5 and steps of 0.2, the timer passes 0, 0.2 and 0.4, and the shot
  // falls at 0.4.
  if (m_shotTimer <= m_strafeData->fireTime && m_strafeData->fireTime < m_shotTimer + dt && m_weapon != nullptr) {
    m_weapon->CalculateTarget();
    m_weapon->Aim();
    m_weapon->Fire(mlVector3DZero);
    ++m_shots;
    const mlVector3D at = m_flyer->GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmFlyCircleStrafeAttack: %d fires at (%.2f, %.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(m_flyer->GetCreature()),
        static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
  }
  m_shotTimer += dt;
  // Set to exactly 0 and not reduced by the cycle, because the animation test above compares with
  // 0. The overshoot is dropped, so a cycle lasts slightly longer than shotCycle.
  if (m_shotTimer > m_strafeData->shotCycle) m_shotTimer = 0.0f;
  const bool shot = ShootFlag();
  const bool wounded = m_staticData != nullptr &&
                       m_flyer->GetHealth() < m_staticData->boostHealthFraction * m_flyer->GetMaxHealth();
  // Running out of time is not enough without a clear shot now or in the last update. Losing a
  // clear shot ends the run even with time left, but never having had one does not. The wall sweep
  // comes last and runs only if nothing else ended the run.
  if ((m_strafeTimeLeft <= 0.0f && (m_hadClearShot || shot)) || wounded || (m_hadClearShot && !shot) || WallAside()) {
    if (m_staticData != nullptr) gmFlightSounds::PlayOneShot(m_staticData->arriveSound, m_flyer->GetPosition());
    ResumeAnimation();
    m_mode = &gmFlyCircleStrafeAttack::StoppingMode;
  }
  // Stored after the test, which needs the previous update's value.
  m_hadClearShot = shot;
  if (m_target != nullptr) TurnNoBank(m_target->GetPosition(), dt);
}

void gmFlyCircleStrafeAttack::StoppingMode(float dt) {
  const float deceleration = m_staticData != nullptr ? m_staticData->deceleration : 0.0f;
  m_speed -= dt * deceleration;
  // With no deceleration the speed would never fall, so the flyer stops at once.
  if (m_speed <= 0.0f || deceleration == 0.0f) {
    m_speed = 0.0f;
    Stop();
  }
  if (m_target != nullptr) TurnNoBank(m_target->GetPosition(), dt);
}

void gmFlyCircleStrafeAttack::StoppedMode(float) {}
