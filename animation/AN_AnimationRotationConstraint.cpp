/*
 * Multiplies a rotation worked out from a second node of the actor onto the constrained node's
 * own. TestAndBuildInstance looks that master node up by name once and keeps the pointer in the
 * instance, so ApplyToNode does no search per frame. Each application builds on the rotation
 * already in the transform, so without ResetNode between frames the turns would add up.
 */
#include "animation/AN_AnimationRotationConstraint.h"

#include "animation/AN_ActorNodeUtil.h"
#include "animation/AN_AnimationActor.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr int kRotationConstraintDataVersion = 0;

}  // namespace

const qorString& anAnimationRotationConstraint::TypeName() {
  static const qorString name = "anAnimationRotConstr";
  return name;
}

void anAnimationRotationConstraint::ApplyToNode(anStreamChannelInstance* instance, float, float weight) {
  auto* master = static_cast<const anAnimationActorNodeData*>(instance->extraData);
  anAnimationActorNodeData* node = instance->nodeData;
  if (master == nullptr || node == nullptr) return;
  mlQuaternion q = mlQuaternionIdentity;
  anActorNodeUtil::BuildQuaternion(q, master, node);
  // A full weight takes the turn as it is and skips the interpolation.
  if (weight != 1.0f) q = mlQuaternionInterpolateFromIdentity(weight, q);
  node->transform.SetRotation(node->transform.GetRotation() * q);
}

void anAnimationRotationConstraint::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr || node->neutral == nullptr) return;
  node->transform.SetRotation(node->neutral->transform.GetRotation());
}

anMemoryCost anAnimationRotationConstraint::GetMemorySize() const {
  return GetBaseMemorySize(static_cast<int>(sizeof(*this)));
}

void anAnimationRotationConstraint::CloneData(anAnimationChannel* target) const {
  anAnimationChannel::CloneData(target);
  static_cast<anAnimationRotationConstraint*>(target)->masterNodeName = masterNodeName;
}

bool anAnimationRotationConstraint::TestAndBuildInstance(anStreamChannelInstance& instance,
                                                         anAnimationActorNodeData* nodeData, anAnimationActor* actor) {
  // A node without a neutral pose is refused here, since ResetNode would have no rotation to put
  // back.
  if (nodeData == nullptr || actor == nullptr || nodeData->neutral == nullptr || !(nodeData->GetName() == GetName()))
    return false;
  anAnimationActorNodeData* master = actor->GetNodeData(masterNodeName);
  if (master == nullptr) return false;
  instance.Initialise(nodeData, this);
  // ApplyToNode casts this pointer back to anAnimationActorNodeData, so nothing of another type
  // may be stored here.
  instance.extraData = master;
  return true;
}

void anAnimationRotationConstraint::SerialiseData(pkSerialiser& s, int) {
  gxSerialiseVersion(s, kRotationConstraintDataVersion, kVersionAtMost);
  qorString master = masterNodeName.GetString();
  gxSerialise(s, master, "masterNodeName");
  // The name passes through a local string in both directions, and only reading writes it back
  // into the channel.
  if (s.Input()) masterNodeName.SetString(master);
}
