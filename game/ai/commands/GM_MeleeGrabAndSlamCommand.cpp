/*
 * Grabs a target, hangs its ragdoll by both hands from the attacker's hands, then throws it down
 * and deals damage. Start finds the target's ragdoll controller, and Update steps through the
 * phases: 0 starts the grab animation, 1 waits for the reach, 2 holds the victim, 3 waits for the
 * animation to finish. Reach and Slam are the steps from 1 to 2 and from 2 to 3, each set off by
 * how far the grab animation has played. The controller and ragdoll are borrowed from the target,
 * so it has to last as long as the grab.
 */
#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_String.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/enemies/commands/GM_MeleeDamage.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"

namespace {
// The recover animation cuts in at once.
constexpr gmStartAnimDesc c_cutIn{1.0f, false, 0.0f, 1.0f};
}  // namespace

void gmMeleeGrabAndSlamCommand::Initialise() {
  m_controller = nullptr;
  m_ragdollState = nullptr;
  m_ragDoll = nullptr;
  m_target = nullptr;
  m_phase = 0;
}

bool gmMeleeGrabAndSlamCommand::Start(gmActorBase* target) {
  m_active = true;
  m_phase = 0;
  PlayVoiceAtActor(m_data != nullptr ? m_data->voice : 0);
  m_target = target;
  anAnimationActor* model = target != nullptr ? target->GetAnimationActor() : nullptr;
  m_controller = model != nullptr ? dynamic_cast<gmAnimationControllerRagdoll*>(model->GetController(qorString("ragdoll")))
                                  : nullptr;
  // A null target, or a model without this controller, is fatal here, because Reach uses both
  // without testing them.
  if (m_controller == nullptr) qorFatalErrorMinimal();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMeleeGrabAndSlamCommand: %d grabs %d\n", gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()),
      gmCreatureBase::ObjectIdOf(TargetCreature())));
  StartCommand();
  return true;
}

gmCreatureBase* gmMeleeGrabAndSlamCommand::TargetCreature() const {
  if (m_target == nullptr) return nullptr;
  if (gmCreatureBase* creature = m_target->GetCreature()) return creature;
  // The robot keeps its creature in its movement data.
  const auto* robot = dynamic_cast<const gmMorphonActor*>(m_target);
  return robot != nullptr ? robot->GetMorphonData().creature : nullptr;
}

float gmMeleeGrabAndSlamCommand::GrabFraction() const {
  // Without a mixer, a record or the animation, the grab counts as fully played, since no fraction
  // could ever advance.
  const gmAnimationMixer* mixer = GetActor()->GetMixer();
  return mixer != nullptr && m_data != nullptr && mixer->AnimExists(m_data->grabAnim) ? mixer->GetPercent(m_data->grabAnim)
                                                                                        : 1.0f;
}

void gmMeleeGrabAndSlamCommand::Reach() {
  gmCreatureBase* victim = TargetCreature();
  // The creature type is a set of bits. A player's robot must enter its ragdoll state here, before
  // the controller is asked for a ragdoll below.
  if (victim != nullptr && (victim->GetCreatureType() & c_playerType) != 0) {
    if (auto* robot = dynamic_cast<gmMorphonActor*>(m_target)) {
      robot->SetState(c_ragdollState);
      m_ragdollState = robot->GetRagdollState();
      if (m_ragdollState != nullptr) m_ragdollState->SetTotalLimit(c_playerRagdollLimit);
    }
  }
  anAnimationActor* model = m_target->GetAnimationActor();
  m_controller->SetRagDollType(0);
  m_controller->SetRagDollActor(model);
  m_controller->SetRagDollSecondActor(model);
  m_ragDoll = m_controller->GetRagDoll();
  // No ragdoll means nothing to hold: the grab ends here, and phase 2, which uses m_ragDoll
  // untested, is not reached.
  if (m_ragDoll == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMeleeGrabAndSlamCommand: %d lets go, its victim is not limp\n",
        gmCreatureBase::ObjectIdOf(GetActor()->GetCreature())));
    SnapStop();
    return;
  }
  // The fixed hand joints go where they are put. They start at the hand positions Update worked
  // out earlier in this frame, and Hold moves them on from there.
  m_ragDoll->SetJointFixed(c_leftHandJoint, true);
  m_ragDoll->SetJointFixed(c_rightHandJoint, true);
  m_ragDoll->SetJointPosition(c_leftHandJoint, m_leftPosition);
  m_ragDoll->SetJointPosition(c_rightHandJoint, m_rightPosition);
  // The lift is along the attacker's own Z axis, so it leans with him.
  m_ragDoll->ApplyExplosionImpact(GetActor()->GetOrientation().TransformVectorZ(), c_liftStrength);
  m_phase = 2;
}

void gmMeleeGrabAndSlamCommand::Slam() {
  // Both hands are let go before the push, so that the body can fly off as a whole.
  m_ragDoll->SetJointFixed(c_leftHandJoint, false);
  m_ragDoll->SetJointFixed(c_rightHandJoint, false);
  mlVector3D direction = GetActor()->GetOrientation().TransformVector(mlVector3D(c_throwForward, 0.0f, c_throwUp));
  // Normalised so that the forward and up parts set only the angle of the throw, and
  // c_throwStrength alone its force.
  direction.NormaliseSafe();
  m_ragDoll->ApplyExplosionImpact(direction, c_throwStrength);
  m_phase = 3;
  gmDamageDetails damage;
  damage.attacker = GetActor()->GetCreature();
  damage.hitType = c_slamHitType;
  damage.weaponType = -1;
  damage.position = mlVector3DZero;
  // Without a record the damage is looked up for melee type -1.
  damage.amount = gmMeleeDamage(m_data != nullptr ? m_data->meleeType : -1, 0);
  damage.direction = mlVector3D(0.0f, 0.0f, -1.0f);
  gmCreatureBase* victim = TargetCreature();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMeleeGrabAndSlamCommand: %d slams %d for %.2f\n", gmCreatureBase::ObjectIdOf(GetActor()->GetCreature()),
      gmCreatureBase::ObjectIdOf(victim), static_cast<double>(damage.amount)));
  // The throw has already happened by now; only the damage needs a creature to take it.
  if (victim != nullptr) {
    damage.victim = victim;
    victim->TakeDamage(damage);
  }
}

void gmMeleeGrabAndSlamCommand::Hold(const mlVector3D& left, const mlVector3D& right) {
  m_ragDoll->SetJointPosition(c_leftHandJoint, left);
  m_ragDoll->SetJointPosition(c_rightHandJoint, right);
}

void gmMeleeGrabAndSlamCommand::Update(float dt) {
  if (!m_active) return;
  const anAnimationActor* own = GetAnimActor();
  const mlVector3D at = GetActor()->GetPosition();
  // Worked out ahead of the switch because both Reach and Hold use them. A missing hand node falls
  // back to the actor's position.
  m_leftPosition = own != nullptr && m_leftHand != nullptr ? own->GetWorldSpacePosition(m_leftHand) : at;
  m_rightPosition = own != nullptr && m_rightHand != nullptr ? own->GetWorldSpacePosition(m_rightHand) : at;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  switch (m_phase) {
    case 0:
      if (mixer != nullptr && m_data != nullptr) mixer->StartAnim(m_data->grabAnim, c_defaultStartAnimDesc);
      m_phase = 1;
      break;
    case 1:
      if (GrabFraction() > c_reachFraction) Reach();
      break;
    case 2:
      Hold(m_leftPosition, m_rightPosition);
      // Tested after Hold, so the victim leaves from where the hands are in this frame.
      if (GrabFraction() > c_slamFraction) Slam();
      break;
    case 3:
      // Asks whether the grab ends within this frame, so that the recovery takes over without a
      // gap. Having no mixer or record ends the command at once.
      if (mixer == nullptr || m_data == nullptr || mixer->FinishesWithinTime(m_data->grabAnim, dt)) {
        if (mixer != nullptr && m_data != nullptr) {
          // Wound back first, as an earlier slam may have left the animation part way through.
          mixer->SetPercent(m_data->recoverAnim, 0.0f);
          mixer->StartAnim(m_data->recoverAnim, c_cutIn);
        }
        // Ending this way leaves the ragdoll playing, so the thrown victim goes on falling.
        m_active = false;
      }
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmMeleeGrabAndSlamCommand::SnapStop() {
  // After a finished slam this does nothing, so a late stop does not freeze the thrown victim.
  // Only a grab cut short switches its ragdoll off.
  if (!m_active) return;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data != nullptr)
    mixer->StopAnim(m_data->grabAnim);
  if (m_controller != nullptr) m_controller->SetPlaying(false);
  m_controller = nullptr;
  m_ragDoll = nullptr;
  m_active = false;
}
