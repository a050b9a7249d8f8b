/*
 * Turns one node record of an actor to follow another. Both records are looked up once, at
 * construction; Apply then multiplies a correction onto the constrained node's rotation, and Reset
 * takes that node back to its neutral rotation.
 */
#include "animation/AN_AnimationNodeConstraintController.h"

#include "animation/AN_ActorNodeUtil.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationNodeConstraint.h"
#include "foundation/maths/ML_Quaternion.h"

namespace {

constexpr float kConstraintPriority = 1.0f;

// An unset name finds no record.
anAnimationActorNodeData* anConstraint_Record(const anAnimationActor* actor, const anNodeName& name) {
  return name.GetPointer() != nullptr ? actor->GetNodeData(name) : nullptr;
}

}  // namespace

anAnimationNodeConstraintController::anAnimationNodeConstraintController(anAnimationNodeConstraint* source,
                                                                         anAnimationActor* actor)
    : anAnimationController(source, actor),
      m_master(anConstraint_Record(actor, source->masterNode)),
      m_constrained(anConstraint_Record(actor, source->constrainedNode)) {
  SetPlaying(true);
  SetPriority(kConstraintPriority);
}

void anAnimationNodeConstraintController::Apply() {
  // A name that found no record leaves the constraint idle for the controller's whole life, as the
  // lookup is not repeated.
  if (m_master == nullptr || m_constrained == nullptr) return;
  mlQuaternion q;
  // The correction is built from the current state of both records, so it must be computed after
  // the master has its pose for the frame.
  anActorNodeUtil::BuildQuaternion(q, m_master, m_constrained);
  m_constrained->transform.SetRotation(m_constrained->transform.GetRotation() * q);
}

void anAnimationNodeConstraintController::Reset() {
  if (m_master == nullptr || m_constrained == nullptr || m_constrained->neutral == nullptr) return;
  m_constrained->transform.SetRotation(m_constrained->neutral->transform.GetRotation());
}
