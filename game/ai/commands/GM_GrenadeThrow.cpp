/*
 * Steps a two-handed throw through numbered phases driven by how much of the clip has played, not
 * by elapsed time. Start resets the phase and both spins; Update then waits, winds up, spins at
 * full rate, releases and runs down, turning the body to the enemy as it goes. The spins build up
 * across updates and are laid over the hands' rotations. Phase 4 marks the end and comes together
 * with the active flag being cleared, so Update does no more until the next Start.
 */
#include "game/ai/commands/GM_GrenadeThrow.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

#include <algorithm>

gmGrenadeThrow::gmGrenadeThrow(gmActorSimple* actor, gmActorWeapon* leftWeapon, gmActorWeapon* rightWeapon,
                               anAnimationActorNodeData* leftHand, anAnimationActorNodeData* rightHand)
    : gmAttackCommand(actor), m_staticData(new StaticData), m_leftWeapon(leftWeapon), m_rightWeapon(rightWeapon),
      m_leftHand(leftHand), m_rightHand(rightHand) {}

gmGrenadeThrow::~gmGrenadeThrow() {
  // The record is owned here; the weapons and hand nodes are only pointed to and are left alone.
  delete m_staticData;
}

void gmGrenadeThrow::Initialise() {
  if (m_initialised) return;
  // An animation named for a body that can play none: neither a mixer nor a controller of its own for it.
  const int animation = m_staticData->animation;
  if (animation >= 0 && GetActor()->GetMixer() == nullptr && GetAnimController(animation) == nullptr)
    qorFatalErrorMinimal();
}

bool gmGrenadeThrow::Start() {
  const int animation = m_staticData->animation;
  if (animation >= 0) {
    StartAnimation(animation);
    SetAnimationSpeed(animation, c_playbackSpeed);
  }
  m_phase = 0;
  m_leftSpin = m_rightSpin = mlQuaternionIdentity;
  m_active = true;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmGrenadeThrow: %d winds up\n", gmCreatureBase::ObjectIdOf(GetActor()->GetCreature())));
  StartCommand();
  return true;
}

float gmGrenadeThrow::Fraction() const {
  const int animation = m_staticData->animation;
  // With the fraction fixed at 1 the phases still advance one per update: the weapons fire on the
  // third update after Start and the command ends on the fourth.
  if (const gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && mixer->AnimExists(animation))
    return mixer->GetPercent(animation);
  // A body without the clip throws at once.
  return 1.0f;
}

float gmGrenadeThrow::SpinRate(int phase, float p) {
  switch (phase) {
    case 1: {
      // The rate grows as the remaining reach shrinks: 0 at p = 0.085, a quarter of the peak at
      // 0.3675 where half the reach is left, and the full peak from about 0.537, where the cap
      // takes over. The test before the division covers a remainder of 0 or less.
      const float rest = c_windUpReach - (p - c_windUpFrom);
      if (!(rest > 0.0f)) return c_maxRotationRate;
      return std::min(0.25f * c_maxRotationRate * (c_windUpReach / rest - 1.0f), c_maxRotationRate);
    }
    case 2:
      return c_maxRotationRate;
    case 3:
      // From the release the rate falls in a straight line: the full peak at 0.825, half at 0.8875
      // and 0 from 0.95 on.
      return c_maxRotationRate * std::clamp(1.0f - (p - c_releaseAt) / c_runDownSpan, 0.0f, 1.0f);
    default:
      return 0.0f;
  }
}

void gmGrenadeThrow::SpinStep(float angle) {
  const mlQuaternion q(mlAxis::X, angle);
  const mlQuaternion back(mlAxis::X, -angle);
  // The angle is per update, not per second. What goes onto the hand is the whole spin built up so
  // far, so at a rate of 0 the hand still keeps its last offset.
  m_leftSpin = m_leftSpin * back;
  m_rightSpin = m_rightSpin * q;
  if (m_leftHand != nullptr) m_leftHand->transform.SetRotation(m_leftHand->transform.GetRotation() * m_leftSpin);
  if (m_rightHand != nullptr) m_rightHand->transform.SetRotation(m_rightHand->transform.GetRotation() * m_rightSpin);
}

void gmGrenadeThrow::Release() {
  for (gmActorWeapon* weapon : {m_leftWeapon, m_rightWeapon}) {
    // A hand without a weapon is skipped, yet the throw is still counted and voiced.
    if (weapon == nullptr) continue;
    weapon->CalculateTarget();
    weapon->Aim();
    weapon->Fire(mlVector3DZero);
  }
  ++m_throws;
  PlayVoiceAtActor(m_staticData->voice);
  const mlVector3D at = GetActor()->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmGrenadeThrow: %d throws from both hands at (%.2f, %.2f)\n", gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()),
      static_cast<double>(at.x), static_cast<double>(at.y)));
}

void gmGrenadeThrow::FaceEnemy() {
  const gmCreatureAI* creature = GetActor()->GetAICreature();
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  const gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  if (enemy == nullptr) return;
  const mlVector3D to = enemy->GetPosition() - GetActor()->GetPosition();
  // Directly above or below the enemy there is no horizontal direction to face, so the body keeps
  // its heading.
  if (to.x == 0.0f && to.y == 0.0f) return;
  GetActor()->SetOrientation(mlLookAtConstrainedToZ(to));
}

void gmGrenadeThrow::Update(float) {
  if (!m_active) return;
  const float p = Fraction();
  switch (m_phase) {
    case 0:
      // At most one phase is passed per update, so a long frame that jumps well into the clip
      // still goes through the wind-up and full spin before the release.
      if (p > c_windUpFrom) m_phase = 1;
      break;
    case 1:
      if (p < c_fullSpinFrom) {
        SpinStep(SpinRate(1, p));
      } else {
        SpinStep(c_maxRotationRate);
        m_phase = 2;
      }
      break;
    case 2:
      SpinStep(c_maxRotationRate);
      if (p > c_releaseAt) {
        // Leaving phase 2 in the same update as the release is what limits a start to one throw.
        m_phase = 3;
        Release();
      }
      break;
    case 3:
      SpinStep(SpinRate(3, p));
      if (p >= 1.0f) {
        m_phase = 4;
        m_active = false;
      }
      break;
    default:
      qorFatalErrorMinimal();
  }
  if (m_phase < 4) FaceEnemy();
}

void gmGrenadeThrow::SnapStop() {
  // Stopping before the release means nothing is thrown. The phase stays where it was, and Start
  // sets it back to 0.
  if (!m_active) return;
  const int animation = m_staticData->animation;
  if (animation >= 0) {
    if (gmAnimationMixer* mixer = GetActor()->GetMixer())
      mixer->StopAnim(animation);
    else
      GetActor()->StopAnim(animation);
  }
  m_active = false;
}
